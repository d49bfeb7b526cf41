import QtQuick
import QtQuick.Controls
import Murmel

// Stands in for the main screen until it exists: the hint and the
// information menu, which hands a change of language up to the root view.
Item {
    id: home

    // The language the user chose, a code or null (following the system).
    property var locale: null
    signal localeChangeRequested(var locale)

    InfoMenuButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        locale: home.locale
        onLocaleChangeRequested: locale => home.localeChangeRequested(locale)
    }

    Label {
        anchors.centerIn: parent
        text: Texts.exploreHint
        font: Theme.bodyLarge
        color: Qt.rgba(1, 1, 1, 0.54)
    }
}
