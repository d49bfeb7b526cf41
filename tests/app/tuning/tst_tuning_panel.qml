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

    SignalSpy { id: changedSpy; signalName: "changed" }
    SignalSpy { id: resetSpy; signalName: "reset" }

    TestCase {
        name: "TuningPanel"
        when: windowShown

        readonly property var defaults: ({
            master_pitch: 1.0, master_rhythm: 1.0, master_mod_depth: 1.0,
            master_filter_cutoff: 1000.0, master_feedback: 0.0, master_drive: 1.0,
            master_volume: 0.8
        })

        function makePanel(values) {
            const panel = createTemporaryObject(panelComponent, root, { values: values })
            changedSpy.target = panel
            resetSpy.target = panel
            changedSpy.clear()
            resetSpy.clear()
            return panel
        }

        function row(panel, key) { return findChild(panel, "tuningRow_" + key) }
        function slider(panel, key) { return findChild(row(panel, key), "slider") }
        function shown(panel, key) { return findChild(row(panel, key), "valueText").text }

        function test_defaultsShowTheTable() {
            const panel = makePanel(defaults)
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

        function test_missingKeyShowsTheMinimum() {
            const values = Object.assign({}, defaults)
            delete values.master_drive
            const panel = makePanel(values)
            compare(slider(panel, "master_drive").value, 0)
            compare(shown(panel, "master_drive"), "1.00x")
        }

        function test_valueBeyondTheRangeShowsItselfWithTheThumbAtTheEnd() {
            const panel = makePanel(Object.assign({}, defaults, { master_volume: 1.5 }))
            compare(slider(panel, "master_volume").value, 1)
            compare(shown(panel, "master_volume"), "150%")
        }

        function test_dragFromEndToEndReportsValuesInRange() {
            const panel = makePanel(defaults)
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
            compare(resetSpy.count, 0)
        }

        function test_resetCallsResetOnceAndNothingElse() {
            const panel = makePanel(Object.assign({}, defaults, { master_pitch: 3.0 }))
            mouseClick(findChild(panel, "tuningReset"))
            compare(resetSpy.count, 1)
            compare(changedSpy.count, 0)
        }

        function test_newValuesMoveTheSliders() {
            const panel = makePanel(Object.assign({}, defaults, { master_pitch: 4.0 }))
            compare(slider(panel, "master_pitch").value, 1)
            panel.values = defaults
            fuzzyCompare(slider(panel, "master_pitch").value, 0.2, 1e-9)
            compare(shown(panel, "master_pitch"), "1.00x")
        }

        function test_labelsFollowTheLanguage() {
            const panel = makePanel(defaults)
            Texts.language = "de"
            compare(row(panel, "master_pitch").children[0].text, "Tonhöhe")
            Texts.language = "en"
        }
    }
}
