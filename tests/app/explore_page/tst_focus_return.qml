import QtQuick
import QtQuick.Controls
import QtTest
import Murmel

// Popups closed from the keyboard give the focus back with the ring shown.
// The page lies in an application window, as in the program, whose content
// keeps its focus while a popup has the keyboard.
Item {
    id: root
    width: 100
    height: 100

    Component {
        id: windowComponent
        ApplicationWindow {
            property alias page: page
            width: 1000
            height: 760
            visible: true
            ExplorePage { id: page; anchors.fill: parent }
        }
    }

    TestCase {
        name: "FocusReturn"
        when: windowShown

        property var window: null
        property var page: null

        function init() {
            TextSource.language = "en"
            window = createTemporaryObject(windowComponent, root)
            window.requestActivate()
            waitForRendering(window.contentItem)
            page = window.page
            page.pageState._generateSound()
        }

        function child(name) { return findChild(page, name) }
        function focused() { return window.activeFocusItem }

        // A popup closed from the keyboard gives the focus back to the control
        // that opened it with its ring; closed by the pointer, without.
        function test_ringShowsAfterAKeyboardClose_data() {
            const dialog = (name) => () => findChild(child("infoMenu"), name)
            return [
                { tag: "menu", button: "infoMenuButton", stops: 3, popup: () => findChild(child("infoMenu"), "infoMenu") },
                { tag: "scheme sheet", button: "schemeButton", stops: 1, popup: () => child("schemeSheet") },
                { tag: "favourites sheet", button: "favoritesButton", stops: 2, popup: () => findChild(page, "favoritesSheet") },
                { tag: "tuning sheet", button: "tuneButton", stops: 10, popup: () => child("tuningSheet") },
                // Entries chosen with Enter in the menu; the dialog gives the
                // focus back to the menu's button.
                { tag: "about dialog", button: "infoMenuButton", stops: 3, entry: 0, popup: dialog("infoDialog") },
                { tag: "language picker", button: "infoMenuButton", stops: 3, entry: 5, popup: dialog("languagePicker") },
            ]
        }
        function test_ringShowsAfterAKeyboardClose(data) {
            for (const byKey of [true, false]) {
                page.forceActiveFocus()
                for (let i = 0; i < data.stops; ++i) keyClick(Qt.Key_Tab)
                const button = child(data.button)
                compare(focused(), button)
                keyClick(Qt.Key_Space)
                if (data.entry !== undefined) {
                    const menu = findChild(child("infoMenu"), "infoMenu")
                    tryCompare(menu, "opened", true)
                    keyClick(Qt.Key_Down)
                    for (let i = 0; i < data.entry; ++i) keyClick(Qt.Key_Down)
                    keyClick(Qt.Key_Return)
                    tryVerify(() => !menu.visible)
                }
                const popup = data.popup()
                tryCompare(popup, "opened", true)
                verify(!button.visualFocus)
                if (byKey) {
                    keyClick(Qt.Key_Escape)
                } else {
                    // A press on the scrim, beside a dialog or above a sheet.
                    mouseClick(window.contentItem, 4, 4)
                }
                tryVerify(() => !popup.visible)
                compare(focused(), button, data.tag)
                compare(button.visualFocus, byKey, "ring after a close by " + (byKey ? "key" : "pointer"))
                compare(findChild(button, "focusRing").visible, byKey)
            }
        }
    }
}
