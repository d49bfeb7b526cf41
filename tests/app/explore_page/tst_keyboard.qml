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
            // Tab to the tune button: the ninth stop.
            for (let i = 0; i < 9; ++i) keyClick(Qt.Key_Tab)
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
