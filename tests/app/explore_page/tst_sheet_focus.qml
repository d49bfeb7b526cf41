import QtQuick
import QtTest
import Murmel

// The sheets in a window too short for them, from the keyboard: every control
// that Tab reaches scrolls whole into the sheet's view, with its ring.
Item {
    id: root
    width: 1000
    height: 360

    LayoutMirroring.enabled: Texts.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: pageComponent
        ExplorePage { anchors.fill: parent }
    }

    TestCase {
        name: "SheetFocus"
        when: windowShown

        function cleanup() { TextSource.language = "en" }

        function test_tabKeepsTheControlInView_data() {
            return [
                { tag: "schemes", sheet: "schemeSheet", language: "en" },
                { tag: "schemes ar", sheet: "schemeSheet", language: "ar" },
                { tag: "tuning", sheet: "tuningSheet", language: "en" },
                { tag: "tuning ar", sheet: "tuningSheet", language: "ar" },
            ]
        }
        function test_tabKeepsTheControlInView(data) {
            TextSource.language = data.language
            const page = createTemporaryObject(pageComponent, root)
            const sheet = findChild(page, data.sheet)
            sheet.open()
            tryCompare(sheet, "opened", true)
            const view = sheet.scrollView
            verify(view.contentHeight > view.height + 40, "the sheet scrolls")
            const seen = []
            let scrolled = false
            for (let i = 0; i < 20; ++i) {
                keyClick(Qt.Key_Tab)
                const focused = root.Window.activeFocusItem
                if (seen.indexOf(focused) >= 0) break
                seen.push(focused)
                if (!view.contentItem || !view.contentItem.children.length) continue
                const box = focused.mapToItem(view, 0, 0, focused.width, focused.height)
                verify(box.y >= -0.01 && box.y + box.height <= view.height + 0.01,
                       focused.objectName + " in view: " + JSON.stringify(box))
                verify(focused.visualFocus, focused.objectName + " shows its ring")
                scrolled = scrolled || view.contentY > 0
            }
            verify(seen.length >= 6, seen.length + " stops")
            verify(scrolled, "the view followed the keyboard")
        }
    }
}
