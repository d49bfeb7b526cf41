import QtQuick
import QtQuick.Controls
import QtTest
import Murmel

// The save dialog and saving, against the real engine and a missing one.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: featuresComponent
        SnapshotFeatures { anchors.fill: parent }
    }

    TestCase {
        name: "SaveSnapshot"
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
            return features
        }

        function dialog() { return findChild(features, "saveSnapshotDialog") }
        function snackBar() { return findChild(features, "snackBar") }
        function stored() {
            const text = hooks.readText(documents + "/snapshots.json")
            return text === "" ? [] : JSON.parse(text)
        }

        // Opens the dialog, fills it in and presses Save (or `buttonName`).
        function fillIn(name, tags, buttonName) {
            features.saveFavorite()
            tryCompare(dialog(), "opened", true)
            findChild(features, "snapshotNameField").text = name
            findChild(features, "snapshotTagsField").text = tags
            mouseClick(findChild(features, buttonName || "saveConfirmButton"))
            tryCompare(dialog(), "visible", false)
        }

        function test_trimmedNameAndSplitTagsWithTheRecording() {
            const sound = hooks.realSound()
            hooks.setGlobalParam(sound, "master_drive", 2.5)
            start(sound)
            fillIn("  Rain  ", " a,, b , a")
            tryCompare(snackBar(), "visible", true)
            compare(snackBar().text, "Saved snapshot \"Rain\" (includes a 10s recording)")
            // On screen, at the bottom of the window.
            verify(snackBar().height > 0)
            verify(snackBar().y + snackBar().height <= root.height)
            tryCompare(features.library, "count", 1)
            tryVerify(() => stored().length === 1)
            const snapshot = stored()[0]
            compare(snapshot.name, "Rain")
            compare(snapshot.tags, ["a", "b", "a"])
            compare(snapshot.seed, 0)
            compare(snapshot.graphJson, features.currentGraph)
            compare(snapshot.globalParams.master_drive, 2.5)
            compare(snapshot.durationSeconds, 10)
            compare(snapshot.wavPath, documents + "/recordings/" + snapshot.id + ".wav")
            verify(/^[0-9]{16}$/.test(snapshot.id), snapshot.id)
            compare(hooks.listFiles(documents + "/recordings"), [snapshot.id + ".wav"])
        }

        // A double click on Save: the second click reaches a closing dialog,
        // or waits behind the first save's render; either way one snapshot.
        function test_doubleClickOnSaveSavesOnce() {
            start(hooks.realSound())
            features.saveFavorite()
            tryCompare(dialog(), "opened", true)
            findChild(features, "snapshotNameField").text = "Double"
            const save = findChild(features, "saveConfirmButton")
            mouseClick(save)
            mouseClick(save)
            tryCompare(dialog(), "visible", false)
            tryCompare(features.library, "count", 1)
            wait(300)
            compare(features.library.count, 1)
            tryVerify(() => stored().length === 1)
            // The next save is answered again.
            fillIn("Second", "")
            tryCompare(features.library, "count", 2)
        }

        function test_emptyTagsGiveNoTags() {
            start(hooks.realSound())
            fillIn("Plain", "")
            tryVerify(() => stored().length === 1)
            compare(stored()[0].tags, [])
        }

        function test_blankNameCancelAndTapOutsideSaveNothing() {
            start(hooks.realSound())
            fillIn("   ", "a")
            fillIn("Named", "a", "saveCancelButton")
            features.saveFavorite()
            tryCompare(dialog(), "opened", true)
            findChild(features, "snapshotNameField").text = "Named"
            mouseClick(root, 5, 5)
            tryCompare(dialog(), "visible", false)
            wait(200)
            compare(features.library.count, 0)
            verify(!snackBar().visible)
            verify(!hooks.exists(documents + "/snapshots.json"))
            verify(!hooks.exists(documents + "/recordings"))
        }

        function test_noDialogWithoutASound() {
            start(hooks.realSound())
            features.hasCurrentSound = false
            features.saveFavorite()
            wait(50)
            verify(!dialog().visible)
        }

        function test_flacChoiceAndAFlacRecording() {
            start(hooks.realSound())
            features.saveFavorite()
            tryCompare(dialog(), "opened", true)
            verify(findChild(features, "saveFormatRow").visible)
            mouseClick(segment(findChild(features, "saveFormatRow"), "FLAC"))
            compare(dialog().format, "flac")
            findChild(features, "snapshotNameField").text = "Drone"
            mouseClick(findChild(features, "saveConfirmButton"))
            tryVerify(() => stored().length === 1)
            const snapshot = stored()[0]
            compare(snapshot.wavPath, documents + "/recordings/" + snapshot.id + ".flac")
            const check = hooks.flacTest(snapshot.wavPath)
            if (check === -1) skip("the flac tool is not installed")
            compare(check, 0)
            // The next opening starts again from WAV.
            features.saveFavorite()
            tryCompare(dialog(), "opened", true)
            compare(dialog().format, "wav")
            compare(findChild(features, "snapshotNameField").text, "")
        }

        function test_withoutTheEngineNoFormatChoiceNoRecordingNoSuffix() {
            start(hooks.missingSound())
            features.saveFavorite()
            tryCompare(dialog(), "opened", true)
            verify(!findChild(features, "saveFormatRow").visible)
            dialog().close()
            tryCompare(dialog(), "visible", false)
            fillIn("Mock", "x")
            tryCompare(snackBar(), "visible", true)
            compare(snackBar().text, "Saved snapshot \"Mock\"")
            tryVerify(() => stored().length === 1)
            const snapshot = stored()[0]
            compare(snapshot.wavPath, null)
            compare(snapshot.durationSeconds, null)
            verify(!hooks.exists(documents + "/recordings"))
        }

        function test_theMessageFollowsTheLanguage() {
            start(hooks.missingSound())
            TextSource.language = "zh"
            fillIn("风", "")
            tryCompare(snackBar(), "visible", true)
            compare(snackBar().text, "已保存快照「风」")
        }
    }
}
