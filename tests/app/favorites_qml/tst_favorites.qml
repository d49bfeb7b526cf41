import QtQuick
import QtQuick.Controls
import QtTest
import Murmel

// The favourites sheet: search, the tag strip, the rows and their four
// buttons, over snapshots written to the file before the screen starts.
Item {
    id: root
    width: 800
    height: 900

    Component {
        id: featuresComponent
        SnapshotFeatures { anchors.fill: parent }
    }

    TestCase {
        name: "Favorites"
        when: windowShown

        property string documents
        property var features
        property var loaded: []

        function init() {
            TextSource.language = "en"
            documents = hooks.freshHome()
            hooks.takeShareCalls()
            loaded = []
        }

        function snapshot(id, name, tags, extra) {
            const s = {
                id: id, name: name, graphJson: "{\"graph\": \"" + id + "\"}", seed: 0,
                globalParams: {}, wavPath: null, durationSeconds: null,
                createdAt: "2026-03-07T09:05:00.000", tags: tags
            }
            return Object.assign(s, extra || {})
        }

        // Writes the snapshots (newest first), starts the screen's part and
        // opens the sheet once the file is loaded.
        function start(snapshots, sound) {
            if (snapshots.length > 0)
                hooks.writeText(documents + "/snapshots.json", JSON.stringify(snapshots))
            sound = sound || hooks.missingSound()
            features = createTemporaryObject(featuresComponent, root, {
                sound: sound, currentGraph: "", hasCurrentSound: false
            })
            features.snapshotLoaded.connect((graphJson) => loaded.push(graphJson))
            tryCompare(features.library, "count", snapshots.length)
            features.showFavorites()
            tryCompare(sheet(), "opened", true)
            verify(sheet().y + sheet().height <= root.height + 1 && sheet().y < root.height, "on screen")
        }

        function sheet() { return findChild(features, "favoritesSheet") }
        function model() { return findChild(features, "favoritesModel") }
        function inSheet(name) { return findChild(sheet().contentItem, name) }
        function snackBar() { return findChild(features, "snackBar") }
        function rowNames() {
            const list = inSheet("snapshotList")
            const names = []
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                names.push(list.itemAtIndex(i).name)
            }
            return names
        }
        function row(id) { return findChild(inSheet("snapshotList"), "snapshotRow_" + id) }
        function rowButton(id, name) { return findChild(row(id), name) }
        function chip(tag) { return findChild(inSheet("tagStrip"), "tagChip_" + tag) }
        // The chips' tags in their order.
        function stripTags() {
            const chips = findChild(inSheet("tagStrip"), "tagChips").children
            const tags = []
            for (let i = 0; i < chips.length; ++i)
                if (chips[i].objectName.startsWith("tagChip_")) tags.push(chips[i].text)
            return tags
        }
        function editTagsTo(id, text) {
            mouseClick(rowButton(id, "editTagsButton"))
            const dialog = findChild(features, "editTagsDialog")
            tryCompare(dialog, "opened", true)
            findChild(dialog.contentItem, "editTagsField").text = text
            mouseClick(findChild(dialog.footer, "editTagsSaveButton"))
            tryCompare(dialog, "visible", false)
        }

        function test_noSnapshots() {
            start([])
            compare(inSheet("favoritesTitle").text, "Sound Snapshots (0)")
            verify(inSheet("noSnapshotsText").visible)
            verify(!inSheet("snapshotSearchField").visible)
            verify(!inSheet("tagStrip").visible)
            verify(!inSheet("snapshotList").visible)
            verify(!sheet()._scrollIndicator.visible)
        }

        function test_searchWithSpacesAndCapitalsAndNoMatch() {
            start([snapshot("3", "Drone", ["deep"]), snapshot("2", "Wind", ["rain"]),
                   snapshot("1", "Rainfall", [])])
            compare(rowNames(), ["Drone", "Wind", "Rainfall"])
            verify(!inSheet("noSnapshotsText").visible)
            inSheet("snapshotSearchField").text = "  RAIN "
            compare(rowNames(), ["Wind", "Rainfall"])
            inSheet("snapshotSearchField").text = "nothing has this"
            verify(!inSheet("snapshotList").visible)
            verify(inSheet("noMatchingSnapshotsText").visible)
            compare(inSheet("favoritesTitle").text, "Sound Snapshots (3)")
        }

        function test_manySnapshotsMakeRowsOnlyForWhatShows() {
            const many = []
            for (let i = 600; i > 0; --i)
                many.push(snapshot(String(i), "Sound " + i, i % 7 === 0 ? ["seventh"] : []))
            start(many)
            const list = inSheet("snapshotList")
            verify(list.height < root.height, "the list stays inside the sheet")
            verify(sheet()._scrollIndicator.visible, "the list shows that it scrolls")
            const rows = () => {
                let made = 0
                for (let i = 0; i < list.contentItem.children.length; ++i)
                    made += list.contentItem.children[i].objectName.startsWith("snapshotRow_") ? 1 : 0
                return made
            }
            verify(rows() > 0 && rows() < 40, "rows made: " + rows())
            list.positionViewAtEnd()
            tryVerify(() => list.itemAtIndex(599) !== null)
            compare(list.itemAtIndex(599).name, "Sound 1")
            verify(rows() < 40, "rows made after scrolling: " + rows())
            inSheet("snapshotSearchField").text = "sound 6"
            compare(model().count, many.filter((s) => s.name.toLowerCase().includes("sound 6")).length)
            verify(rows() < 40, "rows made after a search: " + rows())
        }

        // The search field starts at its reading start: its icon, its hint
        // and the empty field's cursor at the right in Arabic, at the left
        // in English.
        function test_searchFieldFollowsTheReadingDirection_data() {
            return [{ tag: "en", language: "en" }, { tag: "ar", language: "ar" }]
        }
        function test_searchFieldFollowsTheReadingDirection(data) {
            TextSource.language = data.language
            start([snapshot("1", "One", [])])
            const field = inSheet("snapshotSearchField")
            const rtl = data.language === "ar"
            // The distance of an x of the field from its start edge.
            const fromStart = (x) => rtl ? field.width - x : x
            const icon = findChild(field, "leadingIcon")
            compare(fromStart(rtl ? icon.x + icon.width : icon.x), 12)
            compare(rtl ? field.rightPadding : field.leftPadding, 12 + 20 + 12)
            compare(rtl ? field.leftPadding : field.rightPadding, 16)
            const hint = findChild(field, "placeholder")
            verify(hint.visible)
            compare(hint.effectiveHorizontalAlignment, rtl ? Text.AlignRight : Text.AlignLeft)
            field.forceActiveFocus()
            compare(field.length, 0)
            const cursor = fromStart(field.cursorRectangle.x + (rtl ? field.cursorRectangle.width : 0))
            verify(Math.abs(cursor - 44) <= 2, "the cursor " + cursor + " from the start edge")
            TextSource.language = "en"
        }

        function test_tagStripIsSortedWithOneChipAtMost() {
            start([snapshot("2", "Two", ["B", "a"]), snapshot("1", "One", ["a", "rain"])])
            const strip = inSheet("tagStrip")
            verify(strip.visible)
            compare(stripTags(), ["B", "a", "rain"])
            mouseClick(chip("a"))
            compare(rowNames(), ["Two", "One"])
            mouseClick(chip("rain"))
            verify(chip("rain").checked)
            verify(!chip("a").checked)
            compare(rowNames(), ["One"])
            mouseClick(chip("rain"))
            verify(!model().hasSelectedTag)
            compare(rowNames(), ["Two", "One"])
        }

        // A chip's focus ring lies whole inside the strip's clip, the first
        // chip's outer side included; the chips start where the search field does.
        function test_chipFocusRingIsNotClipped() {
            start([snapshot("1", "One", ["B", "a"])])
            const first = chip("B")
            first.forceActiveFocus(Qt.TabFocusReason)
            const ring = findChild(first, "focusRing")
            verify(ring.visible)
            const strip = inSheet("tagStrip")
            const box = ring.mapToItem(strip, 0, 0, ring.width, ring.height)
            verify(box.x >= 0 && box.y >= 0 && box.x + box.width <= strip.width
                   && box.y + box.height <= strip.height, JSON.stringify(box))
            const field = inSheet("snapshotSearchField")
            compare(first.mapToItem(field, 0, 0).x, 0)
        }

        // A key as a user presses it: the window lays itself out before the next.
        function press(key, modifiers) {
            keyClick(key, modifiers)
            verify(hooks.waitForLayout(root))
        }
        // Where the keyboard is: the name of the focused control, "" for none.
        function focusedName() {
            const item = root.Window.activeFocusItem
            return item ? item.objectName : ""
        }
        // Whether a box of an item, in a view's coordinates, lies whole in the view.
        function wholeIn(view, item, box) {
            const b = item.mapToItem(view, box.x, box.y, box.width, box.height)
            return b.x >= -0.01 && b.y >= -0.01 && b.x + b.width <= view.width + 0.01
                   && b.y + b.height <= view.height + 0.01
        }
        function ringBox(control) {
            const ring = findChild(control, "focusRing")
            verify(ring.visible, control.objectName + " shows its ring")
            return Qt.rect(ring.x, ring.y, ring.width, ring.height)
        }

        // Thirteen chips in a strip that shows a few: Tab reaches each, in
        // order, and the strip scrolls so that it shows whole with its ring;
        // Space then turns on a chip in view. Left and Right step with the ring.
        function test_everyChipCanBeReachedAndShowsWhole_data() {
            return [{ tag: "en", language: "en" }, { tag: "ar", language: "ar" }]
        }
        function test_everyChipCanBeReachedAndShowsWhole(data) {
            TextSource.language = data.language
            const tags = []
            for (let i = 1; i <= 13; ++i) tags.push("tag number " + (i < 10 ? "0" : "") + i)
            start([snapshot("1", "Many", tags)])
            const strip = inSheet("tagStrip")
            verify(strip.contentWidth > 2 * strip.width, "the chips overflow the strip")
            inSheet("snapshotSearchField").forceActiveFocus(Qt.TabFocusReason)
            const stops = []
            for (let i = 0; i < 30 && (i === 0 || focusedName() !== "snapshotSearchField"); ++i) {
                press(Qt.Key_Tab)
                const focused = root.Window.activeFocusItem
                stops.push(focused.objectName)
                if (focused.objectName.startsWith("tagChip_"))
                    verify(wholeIn(strip, focused, ringBox(focused)), focused.objectName + " whole")
            }
            compare(stops, tags.map((tag) => "tagChip_" + tag)
                    .concat(["editTagsButton", "playButton", "deleteButton", "snapshotSearchField"]))
            // Backwards from the field: the row, then the last chip.
            for (let i = 0; i < 4; ++i) press(Qt.Key_Backtab)
            compare(focusedName(), "tagChip_tag number 13")
            verify(wholeIn(strip, chip("tag number 13"), ringBox(chip("tag number 13"))))
            press(Qt.Key_Space)
            verify(chip("tag number 13").checked)
            compare(model().selectedTag, "tag number 13")
            // Towards the reading start by its arrow: the chip before, in view.
            press(data.language === "ar" ? Qt.Key_Right : Qt.Key_Left)
            compare(focusedName(), "tagChip_tag number 12")
            verify(wholeIn(strip, chip("tag number 12"), ringBox(chip("tag number 12"))))
            TextSource.language = "en"
        }

        // Snapshots "Sound <count>" down to "Sound 1", newest first; the one
        // numbered `tall` has tags enough for a row taller than a compact list.
        function manyRows(count, tall) {
            const many = []
            const tags = []
            for (let i = 1; i <= 24; ++i) tags.push("tag number " + i)
            for (let i = count; i > 0; --i) many.push(snapshot(String(i), "Sound " + i, i === tall ? tags : []))
            return many
        }

        // In the compact window the list shows a few rows: Tab goes through
        // every row's buttons in order and back to the field, each row
        // scrolled whole into view (a row taller than the list: its button
        // with its ring); Backtab from the field reaches the last row; Up and
        // Down go to the same button of the next row, with the ring.
        function test_listKeepsTheKeyboardsRowInView() {
            root.height = 480
            start(manyRows(12, 6))
            const list = inSheet("snapshotList")
            verify(list.contentHeight > 2 * list.height, "the rows overflow the list")
            verify(row("6").height > list.height, "one row is taller than the list")
            inSheet("snapshotSearchField").forceActiveFocus(Qt.TabFocusReason)
            const stops = []
            for (let i = 0; i < 80 && (i === 0 || focusedName() !== "snapshotSearchField"); ++i) {
                press(Qt.Key_Tab)
                const focused = root.Window.activeFocusItem
                if (focused.objectName === "snapshotSearchField") break
                if (focused.objectName.startsWith("tagChip_")) continue
                const row = focused.parent.parent.parent
                stops.push(row.name + ":" + focused.objectName)
                verify(row.height > list.height || wholeIn(list, row, Qt.rect(0, 0, row.width, row.height)),
                       stops[stops.length - 1])
                verify(wholeIn(list, focused, ringBox(focused)), stops[stops.length - 1] + " with its ring")
            }
            const expected = []
            for (let i = 12; i > 0; --i)
                for (const button of ["editTagsButton", "playButton", "deleteButton"])
                    expected.push("Sound " + i + ":" + button)
            compare(stops, expected)
            compare(focusedName(), "snapshotSearchField")
            press(Qt.Key_Backtab)
            compare(root.Window.activeFocusItem, rowButton("1", "deleteButton"))
            press(Qt.Key_Left)
            list.positionViewAtBeginning()
            // Into the list by Tab after scrolling it back: its first row in view.
            chip("tag number 9").forceActiveFocus(Qt.TabFocusReason)
            press(Qt.Key_Tab)
            compare(root.Window.activeFocusItem, rowButton("12", "editTagsButton"))
            press(Qt.Key_Tab)
            for (let i = 11; i > 0; --i) {
                press(Qt.Key_Down)
                const button = rowButton(String(i), "playButton")
                compare(root.Window.activeFocusItem, button)
                verify(wholeIn(list, button, ringBox(button)), "Sound " + i)
            }
            press(Qt.Key_Up)
            compare(root.Window.activeFocusItem, rowButton("2", "playButton"))
            root.height = 900
        }

        // Typing a search shows the list from its first match, wherever the
        // keyboard was in the list before; a delete from the keyboard leaves
        // it on the row now in the deleted one's place.
        function test_searchShowsTheFirstMatchesAndDeleteKeepsTheKeyboard() {
            root.height = 480
            start(manyRows(30))
            const list = inSheet("snapshotList")
            inSheet("snapshotSearchField").forceActiveFocus(Qt.TabFocusReason)
            press(Qt.Key_Tab)
            press(Qt.Key_Tab)
            for (let i = 0; i < 18; ++i) press(Qt.Key_Down)
            compare(root.Window.activeFocusItem, rowButton("12", "playButton"))
            verify(list.contentY > 0)
            mouseClick(inSheet("snapshotSearchField"))
            press(Qt.Key_1)
            compare(model().count, 12)
            compare(focusedName(), "snapshotSearchField")
            waitForItemPolished(list)
            compare(list.contentY, list.originY)
            compare(list.itemAtIndex(0).name, "Sound 21")
            press(Qt.Key_Backspace)
            waitForItemPolished(list)
            compare(list.contentY, list.originY)

            press(Qt.Key_Tab)
            press(Qt.Key_Down)
            press(Qt.Key_Tab)
            press(Qt.Key_Tab)
            compare(root.Window.activeFocusItem, rowButton("29", "deleteButton"))
            press(Qt.Key_Space)
            tryCompare(inSheet("favoritesTitle"), "text", "Sound Snapshots (29)")
            tryVerify(() => root.Window.activeFocusItem === rowButton("28", "deleteButton"))
            verify(rowButton("28", "deleteButton").visualFocus)
            root.height = 900
        }

        function test_removingTheSelectedTagFromItsLastSnapshotClearsTheSelection() {
            start([snapshot("2", "Two", ["solo", "b"]), snapshot("1", "One", ["a"])])
            mouseClick(chip("solo"))
            compare(rowNames(), ["Two"])
            const dialog = findChild(features, "editTagsDialog")
            mouseClick(rowButton("2", "editTagsButton"))
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.contentItem, "editTagsField").text, "solo, b")
            findChild(dialog.contentItem, "editTagsField").text = "b"
            mouseClick(findChild(dialog.footer, "editTagsSaveButton"))
            tryCompare(model(), "hasSelectedTag", false)
            compare(stripTags(), ["a", "b"])
            compare(rowNames(), ["Two", "One"])
        }

        function test_clearingTheTagFieldRemovesAllTags() {
            start([snapshot("1", "One", ["a", "b"])])
            editTagsTo("1", "")
            tryVerify(() => !inSheet("tagStrip").visible)
            tryVerify(() => JSON.parse(hooks.readText(documents + "/snapshots.json"))[0].tags.length === 0)
        }

        // Closing the tag dialog, by Save or by Escape, gives the keyboard
        // back to the button that opened it, with its ring, also when the
        // save rebuilt the rows.
        function test_tagDialogReturnsTheFocusToItsButton_data() {
            return [{ tag: "save", key: Qt.Key_Return, tags: ["a", "z"] },
                    { tag: "escape", key: Qt.Key_Escape, tags: ["a"] }]
        }
        function test_tagDialogReturnsTheFocusToItsButton(data) {
            start([snapshot("2", "Two", ["b"]), snapshot("1", "One", ["a"])])
            const focused = () => root.Window.activeFocusItem
            rowButton("1", "editTagsButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const dialog = findChild(features, "editTagsDialog")
            tryCompare(dialog, "opened", true)
            tryCompare(findChild(dialog.contentItem, "editTagsField"), "activeFocus", true)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_Comma)
            keyClick(Qt.Key_Z)
            keyClick(data.key)
            tryCompare(dialog, "visible", false)
            tryVerify(() => JSON.stringify(JSON.parse(hooks.readText(documents + "/snapshots.json"))[1].tags)
                            === JSON.stringify(data.tags))
            tryVerify(() => focused() === rowButton("1", "editTagsButton"),
                      3000, "focus on " + (focused() ? focused().objectName : null))
            verify(focused().visualFocus, "the button shows its ring")
            verify(sheet().opened)
        }

        function test_cancelledTagDialogChangesNothing() {
            start([snapshot("1", "One", ["a"])])
            mouseClick(rowButton("1", "editTagsButton"))
            const dialog = findChild(features, "editTagsDialog")
            tryCompare(dialog, "opened", true)
            findChild(dialog.contentItem, "editTagsField").text = "z"
            mouseClick(findChild(dialog.footer, "editTagsCancelButton"))
            tryCompare(dialog, "visible", false)
            wait(100)
            compare(stripTags(), ["a"])
        }

        function test_playClosesTheSheetWithTheSnapshotsValues() {
            const sound = hooks.realSound()
            const graph = hooks.generate(sound)
            start([snapshot("1", "Tuned", [], {
                graphJson: graph,
                globalParams: { master_pitch: 1.5, master_volume: 0.25 }
            })], sound)
            hooks.setGlobalParam(sound, "master_drive", 3)
            mouseClick(rowButton("1", "playButton"))
            tryCompare(sheet(), "visible", false)
            compare(loaded, [graph])
            compare(hooks.globalParam(sound, "master_pitch"), 1.5)
            compare(hooks.globalParam(sound, "master_volume"), 0.25)
            // Values the snapshot does not hold return to their defaults.
            compare(hooks.globalParam(sound, "master_drive"), 1)
        }

        function test_deleteRemovesRowCountAndFile() {
            start([snapshot("2", "Gone", [], {
                wavPath: documents + "/2.wav", durationSeconds: 10.0
            }), snapshot("1", "Keep", [])])
            hooks.writeText(documents + "/2.wav", "RIFF")
            mouseClick(rowButton("2", "deleteButton"))
            tryCompare(inSheet("favoritesTitle"), "text", "Sound Snapshots (1)")
            compare(rowNames(), ["Keep"])
            verify(!hooks.exists(documents + "/2.wav"))
            verify(sheet().visible)
        }

        function test_dateLinesAndShare() {
            start([snapshot("2", "Rec", ["x", "y"], {
                wavPath: documents + "/2.wav", durationSeconds: 10.0
            }), snapshot("1", "Plain", [])])
            hooks.writeText(documents + "/2.wav", "RIFF")
            compare(findChild(row("2"), "snapshotDateLine").text, "3/7 9:05 · rec 10s")
            compare(findChild(row("1"), "snapshotDateLine").text, "3/7 9:05")
            verify(rowButton("2", "shareButton").enabled)
            verify(!rowButton("1", "shareButton").enabled)
            // The disabled share button still shows its tooltip on hover
            // (moved again and again: the test window's hover updates forget
            // where the pointer rests).
            const toolTip = findChild(rowButton("1", "shareButton").parent, "disabledToolTip")
            for (let i = 0; i < 20 && !toolTip.visible; ++i) {
                mouseMove(rowButton("1", "shareButton"))
                wait(50)
            }
            verify(toolTip.visible)
            compare(toolTip.text, "Share recording")
            mouseMove(sheet().contentItem, 1, 1)

            mouseClick(rowButton("2", "shareButton"))
            let calls = []
            tryVerify(() => (calls = calls.concat(hooks.takeShareCalls())).length === 1)
            compare(calls[0].paths, [documents + "/2.wav"])
            compare(calls[0].subject, "Murmel — Rec")
            verify(sheet().visible)

            hooks.removeFile(documents + "/2.wav")
            mouseClick(rowButton("2", "shareButton"))
            tryCompare(snackBar(), "visible", true)
            compare(snackBar().text, "Recording file not found")
            compare(hooks.takeShareCalls().length, 0)
        }

        function test_brokenSnapshotIsLeftOutAndTheSheetSaysWhereTheFileIsKept() {
            const broken = snapshot("2", "Broken", [])
            broken.seed = 0.5
            const text = JSON.stringify([snapshot("3", "Three", []), broken, snapshot("1", "One", [])])
            hooks.writeText(documents + "/snapshots.json", text)
            features = createTemporaryObject(featuresComponent, root, {
                sound: hooks.missingSound(), currentGraph: "", hasCurrentSound: false
            })
            tryCompare(features.library, "count", 2)
            // Kept byte for byte as soon as it was read.
            const kept = hooks.listFiles(documents).filter((name) => name.startsWith("snapshots-unreadable-"))
            compare(kept.length, 1)
            compare(hooks.readText(documents + "/" + kept[0]), text)
            verify(!snackBar().visible)

            TextSource.language = "ar"
            features.showFavorites()
            tryCompare(sheet(), "opened", true)
            compare(rowNames(), ["Three", "One"])
            tryCompare(snackBar(), "visible", true)
            compare(snackBar().text, "تعذّرت قراءة ملف اللقطات بالكامل؛ احتُفظ به باسم \u200E" + kept[0] + "\u200E")

            // Told once a run.
            snackBar().close()
            tryCompare(snackBar(), "visible", false)
            sheet().close()
            tryCompare(sheet(), "visible", false)
            features.showFavorites()
            tryCompare(sheet(), "opened", true)
            wait(100)
            verify(!snackBar().visible)
        }
    }
}
