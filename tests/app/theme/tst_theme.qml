import QtQuick
import QtTest
import Murmel

Item {
    id: root
    width: 200; height: 200

    Text { id: plain; text: Texts.explore }
    Text { id: composed; text: Texts.favoritesTitle(3) }
    Rectangle { id: swatch; color: Theme.primary }
    // A C++ reader of the program's texts.
    RecordSheetModel { id: sheet }

    TestCase {
        name: "Theme"

        function test_rolesComeFromTheSeedScheme() {
            // Dark tonal-spot roles of the seed #1A1A2E.
            verify(Qt.colorEqual(Theme.primary, "#C2C1FF"), Theme.primary)
            verify(Qt.colorEqual(Theme.contentOnPrimary, "#2A2A60"), Theme.contentOnPrimary)
            verify(Qt.colorEqual(Theme.surface, "#131318"), Theme.surface)
            verify(Qt.colorEqual(Theme.surfaceContainerHigh, "#2A292F"))
        }

        // Follows the animation by its own progress, not by the clock, so a busy
        // machine cannot make it fail; the theme is put back whatever happens.
        function test_colourChangeAnimatesOver200ms() {
            const before = Theme.primary.toString()
            compare(Theme.transitionDuration, 200)
            try {
                Theme.primary = "#FF0000"
                verify(!Qt.colorEqual(swatch.color, "#FF0000"), "not at once")
                tryVerify(() => Qt.colorEqual(swatch.color, "#FF0000"), 2000)
            } finally {
                Theme.primary = before
            }
            tryVerify(() => Qt.colorEqual(swatch.color, before), 2000)
        }

    }

    TestCase {
        name: "Texts"

        function cleanup() { TextSource.language = "en" }

        function test_bindingsFollowTheLanguage() {
            TextSource.language = "en"
            compare(plain.text, "Explore")
            compare(composed.text, "Sound Snapshots (3)")
            TextSource.language = "de"
            compare(plain.text, "Erkunden")
            compare(composed.text, "Klang-Snapshots (3)")
            TextSource.language = "ja"
            compare(composed.text, "サウンドスナップショット（3）")
        }

        function test_unsupportedLanguageShowsEnglish() {
            TextSource.language = "ko"
            compare(plain.text, "Explore")
            compare(Texts.versionLine("1.2"), "Version 1.2")
        }

        // The singleton QML sets is the one C++ objects read.
        function test_cppReadersFollowTheSameSource() {
            TextSource.language = "de"
            compare(Texts.rightToLeft, false)
            compare(sheet.startText, Texts.startRecording(10))
            TextSource.language = "ar"
            compare(Texts.rightToLeft, true)
            compare(sheet.startText, Texts.startRecording(10))
        }

        function test_argumentsAreInsertedUnchanged() {
            compare(Texts.savedSnapshot("a\"b", ""), "Saved snapshot \"a\"b\"")
            compare(Texts.secondsUnit(600), "600s")
            compare(Texts.recordedShareHint(-5), "Recorded -5s of audio — choose where to share")
        }
    }
}
