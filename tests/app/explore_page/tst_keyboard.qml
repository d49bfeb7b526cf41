import QtQuick
import QtTest
import Murmel

// The main screen from the keyboard: Tab and Shift+Tab go through the
// visible, enabled controls in reading order (mirrored right to left), the
// focused one shows its focus ring, Space and Enter press it, Escape closes
// what it opened.
Item {
    id: root
    width: 1000
    height: 760

    LayoutMirroring.enabled: Texts.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: pageComponent
        ExplorePage { anchors.fill: parent }
    }

    TestCase {
        name: "Keyboard"
        when: windowShown

        property var page: null

        function init() {
            TextSource.language = "en"
        }
        function cleanup() {
            TextSource.language = "en"
        }

        function makePage(language) {
            TextSource.language = language
            page = createTemporaryObject(pageComponent, root)
            page.forceActiveFocus()
            return page
        }
        function child(name) { return findChild(page, name) }
        function focused() { return root.Window.activeFocusItem }

        // The controls in reading order, row by row.
        readonly property var rows: [
            ["schemeButton", "favoritesButton", "infoMenuButton"],
            ["tapSurface"],
            ["segment0", "segment1"],
            ["recordButton", "exploreButton", "mutateButton", "tuneButton", "saveButton"],
        ]

        function tabThrough(names, key, modifiers) {
            for (const name of names) {
                keyClick(key, modifiers)
                const item = focused()
                compare(item ? item.objectName : null, name)
                verify(item.visualFocus, name)
                const ring = findChild(item, "focusRing")
                verify(ring && ring.visible, name + " shows its focus ring")
            }
        }

        function test_tabFollowsReadingOrder_data() {
            return [{ tag: "en", language: "en" }, { tag: "ar", language: "ar" }]
        }
        function test_tabFollowsReadingOrder(data) {
            makePage(data.language)
            // Without a sound the four controls of the row are disabled and skipped.
            tabThrough(["schemeButton", "favoritesButton", "infoMenuButton", "segment0", "segment1",
                        "exploreButton", "schemeButton"], Qt.Key_Tab)

            page.pageState._generateSound()
            page.forceActiveFocus()
            const order = [].concat(...rows)
            tabThrough(order, Qt.Key_Tab)
            tabThrough(order.slice().reverse().slice(1), Qt.Key_Backtab)

            // Reading order runs left to right, or right to left in Arabic.
            const sign = data.language === "ar" ? -1 : 1
            for (const row of rows) {
                for (let i = 1; i < row.length; ++i) {
                    const before = child(row[i - 1]).mapToItem(root, 0, 0).x
                    const after = child(row[i]).mapToItem(root, 0, 0).x
                    verify(sign * (after - before) > 0, row[i - 1] + " reads before " + row[i])
                }
            }
        }

        function test_spaceAndEnterPressEscapeCloses() {
            makePage("en")
            page.pageState._generateSound()
            page.forceActiveFocus()
            const sheet = child("tuningSheet")
            // Tab to the tune button: the tenth stop.
            for (let i = 0; i < 10; ++i) keyClick(Qt.Key_Tab)
            compare(focused().objectName, "tuneButton")
            keyClick(Qt.Key_Space)
            tryCompare(sheet, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(sheet, "visible", false)

            const schemes = child("schemeSheet")
            page.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            compare(focused().objectName, "schemeButton")
            keyClick(Qt.Key_Return)
            tryCompare(schemes, "opened", true)
            // Inside the sheet Tab reaches its rows; Enter chooses one.
            for (let i = 0; i < 3; ++i) keyClick(Qt.Key_Tab)
            compare(focused().objectName, "schemeRow2")
            keyClick(Qt.Key_Enter)
            tryCompare(schemes, "visible", false)
            compare(page.pageState.schemeIndex, 2)
        }

        // A menu or sheet opened and closed from the keyboard, the pointer
        // elsewhere, leaves its button's tooltip to the next hover.
        function test_toolTipShowsOnHoverAfterKeyboardUse_data() {
            return [
                { tag: "palette", button: "schemeButton", stops: 1, text: "Visual theme: Breathing Nebula" },
                { tag: "menu", button: "infoMenuButton", stops: 3, text: "Menu" },
                { tag: "record", button: "recordButton", stops: 7, text: "Record & Share" },
            ]
        }
        function test_toolTipShowsOnHoverAfterKeyboardUse(data) {
            makePage("en")
            page.pageState._generateSound()
            mouseMove(root, root.width / 2, root.height / 2)
            page.forceActiveFocus()
            for (let i = 0; i < data.stops; ++i) keyClick(Qt.Key_Tab)
            const button = child(data.button)
            compare(focused(), button)
            keyClick(Qt.Key_Space)
            const popup = { schemeButton: () => child("schemeSheet"),
                            infoMenuButton: () => findChild(child("infoMenu"), "infoMenu"),
                            recordButton: () => child("recordSheet") }[data.button]()
            tryCompare(popup, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)

            const toolTip = findChild(button, "toolTip")
            verify(!toolTip.visible)
            // The pointer is moved again and again, as the test window's own
            // hover updates forget where it rests.
            for (let i = 0; i < 40 && !toolTip.visible; ++i) {
                mouseMove(button, button.width / 2 + (i % 2), button.height / 2)
                wait(50)
            }
            verify(toolTip.visible)
            compare(toolTip.text, data.text)
        }

        // With a sound the picture is a stop of the Tab order, after the app
        // bar; Space and Enter pause and resume as a tap does.
        function test_pictureTogglesPlaybackFromTheKeyboard_data() {
            return [{ tag: "space", key: Qt.Key_Space }, { tag: "enter", key: Qt.Key_Return }]
        }
        function test_pictureTogglesPlaybackFromTheKeyboard(data) {
            makePage("en")
            page.pageState._generateSound()
            page.forceActiveFocus()
            tabThrough(["schemeButton", "favoritesButton", "infoMenuButton", "tapSurface"], Qt.Key_Tab)
            keyClick(data.key)
            verify(!page.pageState.isPlaying)
            verify(child("playOverlay").visible)
            keyClick(data.key)
            verify(page.pageState.isPlaying)
            compare(focused(), child("tapSurface"))
            verify(focused().visualFocus)
        }

        function test_enterInTheSaveDialogsNameSaves() {
            makePage("en")
            page.pageState._generateSound()
            mouseClick(child("saveButton"))
            const dialog = child("saveSnapshotDialog")
            tryCompare(dialog, "opened", true)
            const spy = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "saveRequested" })
            tryCompare(findChild(dialog, "snapshotNameField"), "activeFocus", true)
            keyClick(Qt.Key_D)
            keyClick(Qt.Key_Return)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][1], "d")
            tryCompare(dialog, "visible", false)
        }
    }

    Component { id: spyComponent; SignalSpy {} }
}
