import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Murmel

// The root view: the application's shell (title, dark theme from the seed
// colour, language and text direction) around the main screen. The host
// gives the window its frame and shows it.
ApplicationWindow {
    id: root

    // The chosen and the resolved language, kept for the whole run.
    required property MurmelAppState appState

    title: "Murmel"
    color: Theme.surface
    locale: appState.locale

    Material.theme: Material.Dark
    Material.background: Theme.surface
    Material.foreground: Theme.contentOnSurface
    Material.primary: Theme.primary
    Material.accent: Theme.primary

    // Right-to-left languages mirror the whole window, popups included.
    LayoutMirroring.enabled: appState.rightToLeft
    LayoutMirroring.childrenInherit: true

    // Called by the language picker with a language code, or with none to
    // follow the system. The choice is written before the texts change.
    function _setLocale(locale) {
        appState.setLocale(locale ? String(locale) : "")
    }

    // The main screen, created once; it keeps its state across a change of language.
    ExplorePage {
        objectName: "explorePage"
        anchors.fill: parent
        locale: root.appState.chosenLocale !== "" ? root.appState.chosenLocale : null
        onLocaleChangeRequested: (chosen) => root._setLocale(chosen)
    }
}
