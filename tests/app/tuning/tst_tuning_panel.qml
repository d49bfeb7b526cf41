import QtQuick
import QtTest
import Murmel

Item {
    id: root
    width: 480
    height: 480

    Component {
        id: panelComponent
        TuningPanel { width: root.width }
    }
    // A main screen state without the engine: its sound service stores the
    // values and sends nothing.
    Component {
        id: stateComponent
        ExplorePageState { engineLibraryPaths: ["/nonexistent/libtonalith.so"] }
    }

    SignalSpy { id: changedSpy; signalName: "changed" }
    SignalSpy { id: resetSpy; signalName: "reset" }
    SignalSpy { id: rowsSpy; signalName: "dataChanged" }

    TestCase {
        name: "TuningPanel"
        when: windowShown

        function makePanel() {
            const state = createTemporaryObject(stateComponent, root)
            const panel = createTemporaryObject(panelComponent, root, { model: state.tuning })
            changedSpy.target = panel
            resetSpy.target = panel
            rowsSpy.target = state.tuning
            changedSpy.clear()
            resetSpy.clear()
            rowsSpy.clear()
            return panel
        }

        function row(panel, key) { return findChild(panel, "tuningRow_" + key) }
        function slider(panel, key) { return findChild(row(panel, key), "slider") }
        function shown(panel, key) { return findChild(row(panel, key), "valueText").text }

        function test_defaultsShowTheTable() {
            const panel = makePanel()
            const expected = [["master_pitch", 0.2, "1.00x", "Pitch"], ["master_rhythm", 0.5, "1.00x", "Rhythm"],
                              ["master_mod_depth", 0.2, "1.00x", "Mod Depth"],
                              ["master_filter_cutoff", 0.5, "1.0 kHz", "Filter Cutoff"],
                              ["master_feedback", 0.0, "0%", "Feedback"], ["master_drive", 0.0, "1.00x", "Drive"],
                              ["master_volume", 0.8, "80%", "Volume"]]
            for (const [key, position, text, label] of expected) {
                fuzzyCompare(slider(panel, key).value, position, 1e-9, key)
                compare(shown(panel, key), text, key)
                verify(row(panel, key).children[0].text === label, key)
            }
        }

        function test_dragFromEndToEndReportsValuesInRange() {
            const panel = makePanel()
            const s = slider(panel, "master_filter_cutoff")
            const y = s.height / 2
            mousePress(s, s.leftPadding, y)
            for (let x = s.leftPadding; x <= s.width - s.rightPadding; x += 10)
                mouseMove(s, x, y)
            mouseMove(s, s.width, y)
            mouseRelease(s, s.width, y)
            verify(changedSpy.count > 10, "changes: " + changedSpy.count)
            let last = 0
            for (let i = 0; i < changedSpy.count; ++i) {
                const [key, value] = changedSpy.signalArguments[i]
                compare(key, "master_filter_cutoff")
                verify(value >= 50 && value <= 20000, value)
                last = value
            }
            compare(last, 20000)
            compare(shown(panel, "master_filter_cutoff"), "20.0 kHz")
            compare(resetSpy.count, 0)
            // Each move changed the cutoff's row and no other.
            verify(rowsSpy.count >= changedSpy.count - 1, "row signals: " + rowsSpy.count)
            for (let i = 0; i < rowsSpy.count; ++i) {
                const [first, last] = rowsSpy.signalArguments[i]
                compare(first.row, 3)
                compare(last.row, 3)
            }
        }

        function test_resetCallsResetOnceAndMovesTheSlidersBack() {
            const panel = makePanel()
            const pitch = slider(panel, "master_pitch")
            mousePress(pitch, pitch.width - pitch.rightPadding, pitch.height / 2)
            mouseRelease(pitch, pitch.width - pitch.rightPadding, pitch.height / 2)
            compare(pitch.value, 1)
            compare(shown(panel, "master_pitch"), "4.00x")
            changedSpy.clear()
            mouseClick(findChild(panel, "tuningReset"))
            compare(resetSpy.count, 1)
            compare(changedSpy.count, 0)
            fuzzyCompare(pitch.value, 0.2, 1e-9)
            compare(shown(panel, "master_pitch"), "1.00x")
        }

        function test_labelsFollowTheLanguage() {
            const panel = makePanel()
            TextSource.language = "de"
            compare(row(panel, "master_pitch").children[0].text, "Tonhöhe")
            TextSource.language = "en"
        }
    }
}
