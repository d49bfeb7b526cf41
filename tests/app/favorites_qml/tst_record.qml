import QtQuick
import QtQuick.Controls
import QtTest
import Murmel

// The recording sheet, the progress dialog and the recording for the share
// sheet, against the real engine and a missing one.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: featuresComponent
        SnapshotFeatures { anchors.fill: parent }
    }

    TestCase {
        name: "Recording"
        when: windowShown

        property string documents

        // The segment of a format row that shows `text`.
        function segment(item, text) {
            if (item.text === text && item.clicked !== undefined) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = segment(item.children[i], text)
                if (found) return found
            }
            return null
        }
        property var features

        function init() {
            TextSource.language = "en"
            documents = hooks.freshHome()
            hooks.takeShareCalls()
        }

        function start(sound) {
            features = createTemporaryObject(featuresComponent, root, {
                sound: sound,
                currentGraph: hooks.generate(sound),
                hasCurrentSound: true
            })
        }

        function sheet() { return findChild(features, "recordSheet") }
        function model() { return findChild(features, "recordSheetModel") }
        function inSheet(name) { return findChild(sheet().contentItem, name) }
        function progress() { return findChild(features, "recordingProgressDialog") }
        function snackBar() { return findChild(features, "snackBar") }

        function openSheet() {
            features.showRecordSheet()
            tryCompare(sheet(), "opened", true)
            verify(sheet().y + sheet().height <= root.height + 1 && sheet().y < root.height, "on screen")
        }

        function test_opensAtTenSecondsWithWav() {
            start(hooks.realSound())
            openSheet()
            compare(inSheet("recordDurationSlider").value, 10)
            compare(model().format, "wav")
            compare(inSheet("recordSecondsLabel").text, "10s")
            compare(inSheet("recordStartButton").text, "Start recording 10s")
            verify(inSheet("recordFormatRow").visible)
        }

        function test_sliderReachesSixHundredInStepsOfFiveAndNeverGoesBelowFive() {
            start(hooks.realSound())
            openSheet()
            const slider = inSheet("recordDurationSlider")
            mouseDrag(slider, slider.leftPadding + slider.visualPosition * slider.availableWidth,
                      slider.height / 2, slider.width * 2, 0)
            compare(model().seconds, 600)
            compare(inSheet("recordStartButton").text, "Start recording 600s")
            mouseDrag(slider, slider.leftPadding + slider.visualPosition * slider.availableWidth,
                      slider.height / 2, -slider.width * 2, 0)
            compare(model().seconds, 5)
            compare(inSheet("recordSecondsLabel").text, "5s")
            // Every position is a multiple of five.
            mouseClick(slider, slider.leftPadding + 0.3 * slider.availableWidth, slider.height / 2)
            verify(model().seconds > 5 && model().seconds < 600, model().seconds)
            compare(model().seconds % 5, 0)
            compare(slider.value, model().seconds)
        }

        function test_withoutFlacNoFormatRow() {
            start(hooks.missingSound())
            openSheet()
            verify(!inSheet("recordFormatRow").visible)
        }

        function test_cancelRecordsNothing() {
            start(hooks.realSound())
            openSheet()
            mouseClick(inSheet("recordCancelButton"))
            tryCompare(sheet(), "visible", false)
            wait(100)
            verify(!progress().visible)
            verify(!hooks.exists(documents + "/recordings"))
        }

        function test_aFlacRecordingNamedAfterTheClockIsShared() {
            start(hooks.realSound())
            hooks.fixClock(findChild(features, "recordingJob"), 2026, 12, 14, 11, 2, 3)
            openSheet()
            mouseClick(segment(inSheet("recordFormatRow"), "FLAC"))
            compare(model().format, "flac")
            model().moveSlider(5)
            mouseClick(inSheet("recordStartButton"))
            // The sheet closes and the progress shows; a tap outside leaves it.
            tryCompare(progress(), "visible", true)
            compare(findChild(progress().contentItem, "recordingProgressText").text,
                    "Recording 5s of audio…")
            mouseClick(root, 5, 5)
            keyClick(Qt.Key_Escape)
            verify(progress().visible)
            tryCompare(progress(), "visible", false, 20000)
            tryCompare(snackBar(), "visible", true)
            compare(snackBar().text, "Recorded 5s of audio — choose where to share")
            const path = documents + "/recordings/record_2026-12-14T11-02-03.flac"
            verify(hooks.exists(path))
            const calls = hooks.takeShareCalls()
            compare(calls.length, 1)
            compare(calls[0].paths, [path])
        }

        function test_theShareRequestCarriesPathSubjectAndOrigin() {
            start(hooks.realSound())
            hooks.fixClock(findChild(features, "recordingJob"), 2026, 1, 2, 3, 4, 5)
            features.recordAndShare("wav", 1)
            tryCompare(progress(), "visible", false, 20000)
            let calls = []
            tryVerify(() => (calls = calls.concat(hooks.takeShareCalls())).length === 1)
            compare(calls[0].paths, [documents + "/recordings/record_2026-01-02T03-04-05.wav"])
            compare(calls[0].subject, "Murmel recording")
            verify(calls[0].hasOrigin)
        }

        function test_noBytesClosesTheProgressAndShowsRecordingFailed() {
            start(hooks.missingSound())
            openSheet()
            mouseClick(inSheet("recordStartButton"))
            tryCompare(progress(), "visible", true)
            tryCompare(progress(), "visible", false, 20000)
            tryCompare(snackBar(), "visible", true)
            compare(snackBar().text, "Recording failed")
            wait(100)
            compare(hooks.takeShareCalls().length, 0)
            verify(!hooks.exists(documents + "/recordings"))
        }
    }
}
