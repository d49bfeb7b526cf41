import QtQuick
import QtQuick.Layouts
import Murmel

// The information menu: the last button of the main screen's top bar. Its
// menu opens the about, help, contact, copyright and terms dialogs and the
// language picker. `locale` is the language the user chose (a code, or null
// when following the system); choosing another language in the picker emits
// `localeChangeRequested` with the code, or null to follow the system.
Item {
    id: root

    property var locale: null
    signal localeChangeRequested(var locale)

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    IconButton {
        id: button
        objectName: "infoMenuButton"
        anchors.fill: parent
        iconName: Icons.menu
        toolTip: Texts.menuTooltip
        onClicked: menu.open()
    }

    MaterialMenu {
        id: menu
        objectName: "infoMenu"
        y: button.height
        x: root.mirrored ? 0 : button.width - width

        InfoMenuItem { value: "about"; iconName: Icons.infoOutline; text: Texts.menuAbout; onTriggered: root._handle(value) }
        InfoMenuItem { value: "help"; iconName: Icons.helpOutline; text: Texts.menuHelp; onTriggered: root._handle(value) }
        InfoMenuItem { value: "contact"; iconName: Icons.mailOutline; text: Texts.menuContact; onTriggered: root._handle(value) }
        InfoMenuItem { value: "copyright"; iconName: Icons.copyright; text: Texts.menuCopyright; onTriggered: root._handle(value) }
        InfoMenuItem { value: "terms"; iconName: Icons.description; text: Texts.menuTerms; onTriggered: root._handle(value) }
        InfoMenuItem { value: "language"; iconName: Icons.language; text: Texts.menuLanguage; onTriggered: root._handle(value) }
    }

    readonly property bool mirrored: LayoutMirroring.enabled

    // Opens what a menu value names; any other value does nothing. Returns
    // the dialog it opened, if any.
    function _handle(value) {
        if (value === "about") return _showAbout()
        if (value === "help") return _showHelp()
        if (value === "contact") return _showContact()
        if (value === "copyright") return _showCopyright()
        if (value === "terms") return _showTerms()
        if (value === "language") return _showLanguagePicker()
        return null
    }

    function _showAbout() {
        AppInfo.request()
        return _showInfoDialog(aboutContents, Texts.aboutTitle)
    }
    function _showHelp() { return _showInfoDialog(helpContents, Texts.menuHelp) }
    function _showContact() { return _showInfoDialog(contactContents, Texts.menuContact) }
    function _showCopyright() { return _showInfoDialog(copyrightContents, Texts.menuCopyright) }
    function _showTerms() { return _showInfoDialog(termsContents, Texts.menuTerms) }

    function _showInfoDialog(contents, title) {
        const dialog = infoDialog.createObject(root, { contents: contents, title: title })
        dialog.open()
        return dialog
    }

    function _showLanguagePicker() {
        const picker = languagePicker.createObject(root, { chosenLocale: root.locale })
        picker.picked.connect(chosen => root.localeChangeRequested(chosen))
        picker.open()
        return picker
    }

    Component { id: infoDialog; InfoDialog { objectName: "infoDialog" } }
    Component { id: languagePicker; LanguagePicker { objectName: "languagePicker" } }

    readonly property color _dimmed: Theme.alpha(Theme.contentOnSurface, 0.6)
    // The about and contact dialogs' label column, for their two labels in
    // the current language.
    function _labelColumn(rowWidth) {
        return LabelFit.columnWidth([Texts.websiteLabel, Texts.emailLabel], Theme.bodyMedium, rowWidth)
    }

    Component {
        id: aboutContents
        ColumnLayout {
            objectName: "aboutContents"
            spacing: 8
            readonly property real labelWidth: root._labelColumn(width)

            Item {
                // Room for the glow around the icon: its radius and the one
                // pixel it reaches beyond the icon.
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 23
                Layout.bottomMargin: 23
                implicitWidth: 96
                implicitHeight: 96
                // The glow: rings one pixel apart, each two wide, in the primary
                // colour fading out over 22 pixels. Plain rectangles, so that
                // every renderer draws it, the software one included.
                Repeater {
                    model: 22
                    Rectangle {
                        required property int index
                        readonly property real reach: index + 1
                        anchors.centerIn: parent
                        width: 96 + 2 * reach
                        height: width
                        radius: 18 + reach
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.alpha(Theme.primary,
                            0.3 * 0.5 * Math.pow(1 - index / 22, 2))
                    }
                }
                // The picture has its rounded corners already.
                Image {
                    id: icon
                    objectName: "appIcon"
                    anchors.fill: parent
                    source: "qrc:/Murmel/assets/app_icon.png"
                    sourceSize: Qt.size(192, 192)
                    smooth: true
                    mipmap: true
                }
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: ProductInfo.name
                font: Theme.headlineSmall
                color: Theme.contentOnSurface
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Texts.appTagline
                font: Theme.bodyMedium
                color: root._dimmed
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "versionLine"
                Layout.alignment: Qt.AlignHCenter
                text: Texts.versionLine(AppInfo.version !== "" ? AppInfo.version : "—")
                font: Theme.bodySmall
                color: root._dimmed
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                implicitHeight: 1
                color: Theme.outlineVariant
            }
            LabeledValue {
                Layout.fillWidth: true
                labelWidth: parent.labelWidth
                label: Texts.websiteLabel
                value: ProductInfo.websiteUrl
            }
            LabeledValue {
                Layout.fillWidth: true
                labelWidth: parent.labelWidth
                label: Texts.emailLabel
                value: ProductInfo.contactEmail
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: Texts.copyrightLine(ProductInfo.copyrightYear, ProductInfo.copyrightHolder)
                font: Theme.bodySmall
                color: root._dimmed
                wrapMode: Text.Wrap
            }
        }
    }

    Component {
        id: helpContents
        Column {
            objectName: "helpContents"
            HelpItem { text: Texts.helpItem1 }
            HelpItem { text: Texts.helpItem2 }
            HelpItem { text: Texts.helpItem3 }
            HelpItem { text: Texts.helpItem4 }
            HelpItem { text: Texts.helpItem5 }
            HelpItem { text: Texts.helpItem6 }
        }
    }

    Component {
        id: contactContents
        Column {
            objectName: "contactContents"
            spacing: 8
            readonly property real labelWidth: root._labelColumn(width)
            Text {
                objectName: "contactIntro"
                width: parent.width
                // 12 to the e-mail row, as between the other dialogs' paragraphs.
                bottomPadding: 4
                text: Texts.contactIntro
                font: Theme.bodyMedium
                color: Theme.contentOnSurface
                wrapMode: Text.Wrap
            }
            LabeledValue { labelWidth: parent.labelWidth; label: Texts.emailLabel; value: ProductInfo.contactEmail }
            LabeledValue { labelWidth: parent.labelWidth; label: Texts.websiteLabel; value: ProductInfo.websiteUrl }
            Text {
                width: parent.width
                text: Texts.longPressHint
                font: Theme.bodySmall
                color: root._dimmed
                wrapMode: Text.Wrap
            }
        }
    }

    Component {
        id: copyrightContents
        Column {
            objectName: "copyrightContents"
            spacing: 12
            Text {
                objectName: "copyrightLine"
                width: parent.width
                text: Texts.copyrightLine(ProductInfo.copyrightYear, ProductInfo.copyrightHolder)
                font: Theme.bodyMedium
                color: Theme.contentOnSurface
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: Texts.copyrightBody
                font: Theme.bodyMedium
                color: Theme.contentOnSurface
                wrapMode: Text.Wrap
            }
        }
    }

    Component {
        id: termsContents
        Column {
            objectName: "termsContents"
            spacing: 4
            Text {
                width: parent.width
                bottomPadding: 8
                text: Texts.termsIntro
                font: Theme.bodyMedium
                color: Theme.contentOnSurface
                wrapMode: Text.Wrap
            }
            SectionTitle { text: Texts.termsSection1 }
            HelpItem { text: Texts.termsItem1 }
            SectionTitle { text: Texts.termsSection2 }
            HelpItem { text: Texts.termsItem3 }
            SectionTitle { text: Texts.termsSection3 }
            HelpItem { text: Texts.termsItem7 }
            HelpItem { text: Texts.termsItem8 }
            HelpItem { text: Texts.termsItem9 }
            Text {
                width: parent.width
                topPadding: 8
                text: Texts.websiteLine(ProductInfo.websiteUrl)
                font: Theme.bodySmall
                color: root._dimmed
                wrapMode: Text.Wrap
            }
        }
    }
}
