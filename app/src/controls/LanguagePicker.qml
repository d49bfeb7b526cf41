import QtQuick
import QtQuick.Layouts

// The language picker: one radio row per language choice, the first one
// following the system. The row of `chosenLocale` (null: the first row) is marked
// and highlighted. Choosing another row closes the picker, then emits
// `picked` with its language code, or null for the first row; choosing the
// marked row does nothing. It destroys itself once closed.
MaterialDialog {
    id: picker

    // The chosen language code, or null when following the system.
    property var chosenLocale: null
    signal picked(var locale)

    // The choices in order, each language named in its own language.
    readonly property var choices: [
        { code: null, label: Texts.followSystem },
        { code: "en", label: "English" },
        { code: "zh", label: "简体中文" },
        { code: "fr", label: "Français" },
        { code: "es", label: "Español" },
        { code: "ru", label: "Русский" },
        { code: "de", label: "Deutsch" },
        { code: "it", label: "Italiano" },
        { code: "pt", label: "Português" },
        { code: "ja", label: "日本語" },
        { code: "ar", label: "العربية" }
    ]
    readonly property var _chosen: chosenLocale === undefined || chosenLocale === "" ? null : chosenLocale

    title: Texts.languageTitle
    contentWidth: 260

    scrollView: languageList
    contentItem: ListView {
        id: languageList
        objectName: "languageList"
        LayoutMirroring.enabled: Texts.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitWidth: 260
        implicitHeight: contentHeight
        clip: true
        // The list itself takes the keyboard when the picker opens, with no
        // row current, and its first Tab goes to the first row: the dialog's
        // own tab order would reach the footer first.
        focus: true
        currentIndex: -1
        Keys.onTabPressed: (event) => {
            const first = itemAtIndex(0)
            event.accepted = Window.activeFocusItem === languageList && first !== null
            if (event.accepted) first.forceActiveFocus(Qt.TabFocusReason)
        }
        // Up and Down go from row to row as Tab does, with the focus ring
        // (the view's own key handling would focus rows without one); from
        // the list itself, Down goes to the first row and Up to the last.
        keyNavigationEnabled: false
        Keys.onUpPressed: _focusNext(-1)
        Keys.onDownPressed: _focusNext(1)
        function _focusNext(step) {
            let index = count
            for (let i = 0; i < count; ++i)
                if (itemAtIndex(i) && itemAtIndex(i).activeFocus) index = i
            index = index === count ? (step > 0 ? 0 : count - 1) : index + step
            if (index < 0 || index >= count) return
            if (!itemAtIndex(index)) positionViewAtIndex(index, ListView.Contain)
            itemAtIndex(index).forceActiveFocus(Qt.TabFocusReason)
        }
        // The rows keep clear of the scroll indicator at the end edge.
        readonly property real rowRoom: picker._scrollIndicator.visible ? picker._scrollIndicator.width : 0
        model: picker.choices
        delegate: RadioRow {
            required property var modelData
            required property int index
            objectName: "languageRow" + index
            x: LayoutMirroring.enabled ? languageList.rowRoom : 0
            width: languageList.width - languageList.rowRoom
            text: modelData.label
            checked: modelData.code === picker._chosen
            // Same language as the chosen locale (a chosen locale is a bare code).
            highlighted: modelData.code === picker._chosen
            onClicked: {
                if (checked) return
                const code = modelData.code
                picker.close()
                picker.picked(code)
            }
        }
    }

    footer: DialogActions {
        TextButton {
            objectName: "languageClose"
            text: Texts.close
            onClicked: picker.close()
        }
    }

    onClosed: destroy()
}
