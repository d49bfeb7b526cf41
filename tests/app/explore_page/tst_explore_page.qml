import QtQuick
import QtTest
import Murmel

Item {
    id: root
    width: 1000
    height: 760

    Component {
        id: pageComponent
        ExplorePage { anchors.fill: parent }
    }

    TestCase {
        id: test
        name: "ExplorePage"
        when: windowShown

        property var page: null
        property var st: null

        function init() {
            root.height = 760
            TextSource.language = "en"
            page = createTemporaryObject(pageComponent, root)
            st = page.pageState
            st.waveformHoldMs = 300
        }

        function child(name) { return findChild(page, name) }
        function tapUpper() { mouseClick(child("tapSurface")) }

        function test_startState() {
            verify(child("exploreHint").visible)
            for (const name of ["recordButton", "mutateButton", "tuneButton", "saveButton"])
                verify(!child(name).enabled, name)
            verify(child("exploreButton").enabled)
            tapUpper()
            verify(!st.hasCurrentSound)
            verify(!st.isPlaying)
            verify(!child("playOverlay").visible)
            compare(child("waveformStrip").opacity, 0)
            // Both visualizers read the page's feed of the live output.
            verify(st.feed !== null)
            compare(child("soundVisualizer").service, st.feed)
            compare(child("waveformStrip").service, st.feed)
            compare(st.schemeIndex, 1)
            compare(child("schemeButton").toolTip, "Visual theme: Breathing Nebula")
            // The disabled record button still explains itself on hover. The
            // pointer is moved again and again, as the test window's own
            // hover updates forget where it rests.
            const toolTip = findChild(child("recordButton").parent, "disabledToolTip")
            for (let i = 0; i < 20 && !toolTip.visible; ++i) {
                mouseMove(child("recordButton"))
                wait(50)
            }
            verify(toolTip.visible)
            compare(toolTip.text, "Record & Share")
        }

        function test_exploreStartsASoundAndFlashesTheStrip() {
            // Held until the test lets go, so the fade-in is seen whole
            // however slowly the machine runs it.
            st.waveformHoldMs = 3600000
            mouseClick(child("exploreButton"))
            verify(st.hasCurrentSound)
            verify(st.currentGraph.length > 0)
            verify(st.isPlaying)
            verify(st.showWaveform)
            verify(!child("exploreHint").visible)
            for (const name of ["recordButton", "mutateButton", "tuneButton", "saveButton"])
                verify(child(name).enabled, name)
            tryCompare(child("waveformStrip"), "opacity", 1, 5000)
            verify(st.showWaveform)
            st.waveformHoldMs = 100   // a running hold starts again with the new length
            tryCompare(st, "showWaveform", false, 2000)
            tryCompare(child("waveformStrip"), "opacity", 0, 3000)
        }

        function test_secondExploreRestartsTheHold() {
            // The second press comes at least 400 ms after the first and starts
            // the hold again; a timer ends no sooner than 5 % before its time.
            // So the strip is held past 400 ms + 95 % of a hold after the first
            // press, however long the machine stalls between the steps, where
            // the first press's hold alone would end after about one hold.
            const hold = 600
            st.waveformHoldMs = hold
            mouseClick(child("exploreButton"))
            const first = Date.now()
            wait(400)
            mouseClick(child("exploreButton"))
            verify(st.showWaveform)
            tryCompare(st, "showWaveform", false, 2000)
            verify(Date.now() - first >= 400 + 0.95 * hold, "the second press held the strip")
        }

        function test_tapPausesAndResumes() {
            mouseClick(child("exploreButton"))
            const sound = st.currentGraph
            tryCompare(st, "showWaveform", false, 2000)
            tapUpper()
            verify(!st.isPlaying)
            verify(child("playOverlay").visible)
            verify(!st.showWaveform, "pausing does not flash the strip")
            // A tap on the overlay reaches the surface below it.
            mouseClick(child("playOverlay"))
            verify(st.isPlaying)
            verify(!child("playOverlay").visible)
            verify(st.showWaveform)
            compare(st.currentGraph, sound)
        }

        function test_exploreWhilePaused() {
            mouseClick(child("exploreButton"))
            tapUpper()
            verify(!st.isPlaying)
            mouseClick(child("exploreButton"))
            verify(st.isPlaying)
            verify(!child("playOverlay").visible)
            verify(st.showWaveform)
        }

        function test_mutateWhilePaused() {
            mouseClick(child("exploreButton"))
            const before = st.currentGraph
            tapUpper()
            mouseClick(child("mutateButton"))
            verify(st.isPlaying)
            verify(!child("playOverlay").visible)
            verify(st.currentGraph.length > 0)
            verify(st.currentGraph !== before, "the mutated sound is the current one")
        }

        function test_evolutionSwitchChangesOnlyTheMode() {
            mouseClick(child("exploreButton"))
            const sound = st.currentGraph
            const evolution = child("evolutionSwitch")
            compare(evolution.selectedValue, false)
            mouseClick(evolution.children[1])
            compare(st.openEvolution, true)
            compare(evolution.selectedValue, true)
            compare(st.currentGraph, sound)
            verify(st.isPlaying)
            mouseClick(evolution.children[1])   // the selected segment again: no change
            compare(st.openEvolution, true)
            mouseClick(evolution.children[0])
            compare(st.openEvolution, false)
        }

        function test_compactBelow500() {
            root.height = 499
            verify(page.compact)
            compare(child("waveformStrip").height, 80)
            root.height = 500
            verify(!page.compact)
            compare(child("waveformStrip").height, 200)
        }

        // The hidden strip is not painted but keeps its room: the hint sits
        // below the gap above the strip, the strip and the gap below it.
        function test_hintSitsBelowTheHiddenStripsRoom_data() {
            return [{ tag: "regular", height: 760, hintY: 40 + 200 + 24 },
                    { tag: "compact", height: 480, hintY: 8 + 80 + 8 }]
        }
        function test_hintSitsBelowTheHiddenStripsRoom(data) {
            root.height = data.height
            const strip = child("waveformStrip")
            compare(strip.opacity, 0)
            verify(!strip.visible, "the hidden strip is not painted")
            const hint = child("exploreHint")
            waitForItemPolished(hint.parent)
            compare(hint.mapToItem(child("upperArea"), 0, 0).y, data.hintY)
        }

        // A message must leave the evolution switch and the control row in
        // reach, in both layouts.
        function test_messagesShowAboveTheControls_data() {
            return [{ tag: "regular", height: 760 }, { tag: "compact", height: 480 }]
        }
        function test_messagesShowAboveTheControls(data) {
            root.height = data.height
            mouseClick(child("exploreButton"))
            child("snapshotFeatures").showMessage("Saved snapshot \"Rain\"")
            const bar = child("snackBar")
            tryCompare(bar, "opened", true)
            // The bar's y is in the window, as is root's (0, 0).
            const barBottom = bar.y + bar.height
            const switchTop = child("evolutionSwitch").mapToItem(root, 0, 0).y
            verify(barBottom <= switchTop, barBottom + " above " + switchTop)
            verify(bar.y > child("appBar").height, "below the app bar")
        }

        function test_schemeSelector() {
            mouseClick(child("schemeButton"))
            const sheet = child("schemeSheet")
            tryCompare(sheet, "opened", true)
            const names = []
            for (let i = 0; i < 6; ++i) {
                const row = findChild(sheet.contentItem, "schemeRow" + i)
                names.push(row.text)
                compare(findChild(row, "checkMark").visible, i === 1, "check mark " + i)
            }
            compare(names[1], "Breathing Nebula")
            compare(names.slice().sort(), ["Aurora Ribbons", "Breathing Nebula", "Drifting Particles",
                                           "Radiant Rays", "Ripple Echoes", "Starfall Glow"])
            for (let i = 0; i < 6; ++i) {
                if (!sheet.opened) {
                    mouseClick(child("schemeButton"))
                    tryCompare(sheet, "opened", true)
                }
                mouseClick(findChild(sheet.contentItem, "schemeRow" + i))
                compare(st.schemeIndex, i)
                compare(child("soundVisualizer").schemeIndex, i)
                compare(child("schemeButton").toolTip, "Visual theme: " + names[i])
                tryVerify(() => !sheet.visible)
            }
        }

        function test_tuningSheetResets() {
            mouseClick(child("exploreButton"))
            mouseClick(child("tuneButton"))
            const sheet = child("tuningSheet")
            tryCompare(sheet, "opened", true)
            const panel = findChild(sheet.contentItem, "tuningPanel")
            const pitch = findChild(findChild(panel, "tuningRow_master_pitch"), "slider")
            st.tuning.setPosition(0, 1.0)
            compare(findChild(findChild(panel, "tuningRow_master_pitch"), "valueText").text, "4.00x")
            compare(pitch.value, 1)
            mouseClick(findChild(panel, "tuningReset"))
            compare(findChild(findChild(panel, "tuningRow_master_pitch"), "valueText").text, "1.00x")
            compare(findChild(findChild(panel, "tuningRow_master_volume"), "valueText").text, "80%")
            fuzzyCompare(pitch.value, 0.2, 1e-9)
            sheet.close()
            tryVerify(() => !sheet.visible)
        }

        function test_languageSwitchKeepsTheState() {
            mouseClick(child("exploreButton"))
            st.openEvolution = true
            st.schemeIndex = 4
            tapUpper()
            const sound = st.currentGraph
            TextSource.language = "de"
            compare(child("exploreButton").text, "Erkunden")
            compare(st.currentGraph, sound)
            verify(!st.isPlaying)
            compare(st.openEvolution, true)
            compare(st.schemeIndex, 4)
            compare(child("schemeButton").toolTip, Texts.schemeTooltip(Texts.schemeStarfall))
        }
    }

    Component {
        id: missingEngineComponent
        ExplorePage { anchors.fill: parent; engineLibraryPaths: ["/nonexistent/libtonalith.so"] }
    }

    TestCase {
        name: "ExplorePageWithoutEngine"
        when: windowShown

        function test_placeholderBehavesAsASound() {
            const page = createTemporaryObject(missingEngineComponent, root)
            const st = page.pageState
            verify(!st.engineReady)
            mouseClick(findChild(page, "exploreButton"))
            verify(st.hasCurrentSound)
            verify(st.isPlaying)
            verify(st.showWaveform)
            for (const name of ["recordButton", "mutateButton", "tuneButton", "saveButton"])
                verify(findChild(page, name).enabled, name)
            mouseClick(findChild(page, "mutateButton"))
            verify(st.hasCurrentSound)
            mouseClick(findChild(page, "tapSurface"))
            verify(!st.isPlaying)
            mouseClick(findChild(page, "tapSurface"))
            verify(st.isPlaying)
        }
    }
}
