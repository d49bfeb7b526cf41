// Each language's own pattern for every text that takes arguments.
#include "l10n_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each argument is a distinct bracketed marker, so an expected string shows exactly where each
// argument lands. None of the markers occurs in the fixed wording of the expected patterns below,
// so a marker can only come from an argument. Being namespace-scope QStrings, they are built
// before any test runs.
const QString kName = QStringLiteral("‹N›");
// The suffix marker lets the savedSnapshot rows show that the suffix sits after the pattern's last
// fixed piece in every language, including German, French and Japanese, where a verb follows the
// name.
const QString kSuffix = QStringLiteral("‹S›");
// The date is passed through untouched and only the part after it is translated. Next to the
// secondsUnit rows, this shows that Chinese writes "42s" in the date line but "42 秒" as a plain
// unit, so the two texts keep separate units.
const QString kDate = QStringLiteral("‹D›");
// The version line only prefixes the argument with a translated label and a space.
const QString kVersion = QStringLiteral("‹V›");
// The website line puts a translated label before the argument. French leaves a space before its
// colon, while Japanese and Chinese use a full-width colon with no space after it.
const QString kUrl = QStringLiteral("‹U›");

// One expected composition: the method under test, the language it is called in, and the full text
// it must produce. Rows are plain aggregates filled by brace lists in that field order.
struct Pattern {
    // Used only in the failure message, together with the code.
    const char* key;
    // Passed to setFor, so it must be one of the ten supported codes, or lookup throws before the
    // row is checked.
    const char* code;
    // Wraps a lambda so that methods with different parameter lists share one row type. The lambda
    // receives the set as a const reference, so every method it calls must be usable on a const
    // set.
    std::function<QString(const AppLocalizations&)> call;
    // A UTF-16 literal, turned into a QString with QString::fromUtf16 at comparison time. u""
    // literals are UTF-16 whatever the source or execution character set, so the non-Latin texts
    // arrive intact.
    const char16_t* expected;
};

// Covers twelve methods that take arguments, each in all ten languages, giving 120 rows ordered by
// method and then by language code.
TEST(ArgumentPatterns, EveryLanguageComposesItsOwnPattern)
{
    using L = const AppLocalizations&;
    // The count 42 and the markers make differences between languages visible. Arabic, Russian and
    // Chinese put a space before their seconds unit while the others attach it. German, French and
    // Italian wrap the start-recording count in parentheses, and Japanese puts the count first in
    // all three recording texts. The share subject is identical everywhere, and every
    // savedSnapshot pattern ends with the suffix marker. Every withRecordingSuffix text starts
    // with a space except the Japanese and Chinese ones, which open with a full-width parenthesis.
    const Pattern patterns[] = {
        {"favoritesTitle", "ar", [](L l) { return l.favoritesTitle(7); }, u"لقطات صوتية (7)"},
        {"favoritesTitle", "de", [](L l) { return l.favoritesTitle(7); }, u"Klang-Snapshots (7)"},
        {"favoritesTitle", "en", [](L l) { return l.favoritesTitle(7); }, u"Sound Snapshots (7)"},
        {"favoritesTitle", "es", [](L l) { return l.favoritesTitle(7); }, u"Instantáneas de sonido (7)"},
        {"favoritesTitle", "fr", [](L l) { return l.favoritesTitle(7); }, u"Instantanés sonores (7)"},
        {"favoritesTitle", "it", [](L l) { return l.favoritesTitle(7); }, u"Istantanee sonore (7)"},
        {"favoritesTitle", "ja", [](L l) { return l.favoritesTitle(7); }, u"サウンドスナップショット（7）"},
        {"favoritesTitle", "pt", [](L l) { return l.favoritesTitle(7); }, u"Instantâneos sonoros (7)"},
        {"favoritesTitle", "ru", [](L l) { return l.favoritesTitle(7); }, u"Звуковые снимки (7)"},
        {"favoritesTitle", "zh", [](L l) { return l.favoritesTitle(7); }, u"声音快照 (7)"},
        {"recordedShareHint", "ar", [](L l) { return l.recordedShareHint(42); }, u"تم تسجيل 42 ث من الصوت — اختر وجهة المشاركة"},
        {"recordedShareHint", "de", [](L l) { return l.recordedShareHint(42); }, u"42s Audio aufgenommen — wähle das Ziel zum Teilen"},
        {"recordedShareHint", "en", [](L l) { return l.recordedShareHint(42); }, u"Recorded 42s of audio — choose where to share"},
        {"recordedShareHint", "es", [](L l) { return l.recordedShareHint(42); }, u"Se grabaron 42s de audio: elige dónde compartir"},
        {"recordedShareHint", "fr", [](L l) { return l.recordedShareHint(42); }, u"42s d'audio enregistrées — choisissez la destination de partage"},
        {"recordedShareHint", "it", [](L l) { return l.recordedShareHint(42); }, u"Registrati 42s di audio: scegli dove condividere"},
        {"recordedShareHint", "ja", [](L l) { return l.recordedShareHint(42); }, u"42秒のオーディオを録音しました。共有先を選択してください"},
        {"recordedShareHint", "pt", [](L l) { return l.recordedShareHint(42); }, u"42s de áudio gravados — escolha onde partilhar"},
        {"recordedShareHint", "ru", [](L l) { return l.recordedShareHint(42); }, u"Записано 42 с аудио — выберите, куда отправить"},
        {"recordedShareHint", "zh", [](L l) { return l.recordedShareHint(42); }, u"已录制 42 秒音频，选择分享目标"},
        {"recordingProgress", "ar", [](L l) { return l.recordingProgress(42); }, u"جارٍ تسجيل 42 ث من الصوت…"},
        {"recordingProgress", "de", [](L l) { return l.recordingProgress(42); }, u"Nehme 42s Audio auf…"},
        {"recordingProgress", "en", [](L l) { return l.recordingProgress(42); }, u"Recording 42s of audio…"},
        {"recordingProgress", "es", [](L l) { return l.recordingProgress(42); }, u"Grabando 42s de audio…"},
        {"recordingProgress", "fr", [](L l) { return l.recordingProgress(42); }, u"Enregistrement de 42s d'audio…"},
        {"recordingProgress", "it", [](L l) { return l.recordingProgress(42); }, u"Registrazione di 42s di audio…"},
        {"recordingProgress", "ja", [](L l) { return l.recordingProgress(42); }, u"42秒のオーディオを録音中…"},
        {"recordingProgress", "pt", [](L l) { return l.recordingProgress(42); }, u"A gravar 42s de áudio…"},
        {"recordingProgress", "ru", [](L l) { return l.recordingProgress(42); }, u"Запись 42 с аудио…"},
        {"recordingProgress", "zh", [](L l) { return l.recordingProgress(42); }, u"正在录制 42 秒音频…"},
        {"savedSnapshot", "ar", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"تم حفظ اللقطة «‹N›»‹S›"},
        {"savedSnapshot", "de", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"Snapshot „‹N›\" gespeichert‹S›"},
        {"savedSnapshot", "en", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"Saved snapshot \"‹N›\"‹S›"},
        {"savedSnapshot", "es", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"Instantánea «‹N›» guardada‹S›"},
        {"savedSnapshot", "fr", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"Instantané « ‹N› » enregistré‹S›"},
        {"savedSnapshot", "it", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"Istantanea «‹N›» salvata‹S›"},
        {"savedSnapshot", "ja", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"スナップショット「‹N›」を保存しました‹S›"},
        {"savedSnapshot", "pt", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"Instantâneo «‹N›» guardado‹S›"},
        {"savedSnapshot", "ru", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"Снимок «‹N›» сохранён‹S›"},
        {"savedSnapshot", "zh", [](L l) { return l.savedSnapshot(kName, kSuffix); }, u"已保存快照「‹N›」‹S›"},
        {"schemeTooltip", "ar", [](L l) { return l.schemeTooltip(kName); }, u"السمة البصرية: ‹N›"},
        {"schemeTooltip", "de", [](L l) { return l.schemeTooltip(kName); }, u"Visuelles Thema: ‹N›"},
        {"schemeTooltip", "en", [](L l) { return l.schemeTooltip(kName); }, u"Visual theme: ‹N›"},
        {"schemeTooltip", "es", [](L l) { return l.schemeTooltip(kName); }, u"Tema visual: ‹N›"},
        {"schemeTooltip", "fr", [](L l) { return l.schemeTooltip(kName); }, u"Thème visuel : ‹N›"},
        {"schemeTooltip", "it", [](L l) { return l.schemeTooltip(kName); }, u"Tema visivo: ‹N›"},
        {"schemeTooltip", "ja", [](L l) { return l.schemeTooltip(kName); }, u"ビジュアルテーマ：‹N›"},
        {"schemeTooltip", "pt", [](L l) { return l.schemeTooltip(kName); }, u"Tema visual: ‹N›"},
        {"schemeTooltip", "ru", [](L l) { return l.schemeTooltip(kName); }, u"Визуальная тема: ‹N›"},
        {"schemeTooltip", "zh", [](L l) { return l.schemeTooltip(kName); }, u"视觉方案：‹N›"},
        {"secondsUnit", "ar", [](L l) { return l.secondsUnit(42); }, u"42 ث"},
        {"secondsUnit", "de", [](L l) { return l.secondsUnit(42); }, u"42s"},
        {"secondsUnit", "en", [](L l) { return l.secondsUnit(42); }, u"42s"},
        {"secondsUnit", "es", [](L l) { return l.secondsUnit(42); }, u"42s"},
        {"secondsUnit", "fr", [](L l) { return l.secondsUnit(42); }, u"42s"},
        {"secondsUnit", "it", [](L l) { return l.secondsUnit(42); }, u"42s"},
        {"secondsUnit", "ja", [](L l) { return l.secondsUnit(42); }, u"42秒"},
        {"secondsUnit", "pt", [](L l) { return l.secondsUnit(42); }, u"42s"},
        {"secondsUnit", "ru", [](L l) { return l.secondsUnit(42); }, u"42 с"},
        {"secondsUnit", "zh", [](L l) { return l.secondsUnit(42); }, u"42 秒"},
        {"shareSubjectSnapshot", "ar", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "de", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "en", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "es", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "fr", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "it", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "ja", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "pt", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "ru", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"shareSubjectSnapshot", "zh", [](L l) { return l.shareSubjectSnapshot(kName); }, u"Murmel — ‹N›"},
        {"snapshotDateRec", "ar", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · تسجيل 42 ث"},
        {"snapshotDateRec", "de", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · Aufn. 42s"},
        {"snapshotDateRec", "en", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · rec 42s"},
        {"snapshotDateRec", "es", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · grab. 42s"},
        {"snapshotDateRec", "fr", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · enr. 42s"},
        {"snapshotDateRec", "it", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · reg. 42s"},
        {"snapshotDateRec", "ja", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · 録音 42秒"},
        {"snapshotDateRec", "pt", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · grav. 42s"},
        {"snapshotDateRec", "ru", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · зап. 42 с"},
        {"snapshotDateRec", "zh", [](L l) { return l.snapshotDateRec(kDate, 42); }, u"‹D› · 录音 42s"},
        {"startRecording", "ar", [](L l) { return l.startRecording(42); }, u"ابدأ تسجيل 42 ث"},
        {"startRecording", "de", [](L l) { return l.startRecording(42); }, u"Aufnahme starten (42s)"},
        {"startRecording", "en", [](L l) { return l.startRecording(42); }, u"Start recording 42s"},
        {"startRecording", "es", [](L l) { return l.startRecording(42); }, u"Empezar a grabar 42s"},
        {"startRecording", "fr", [](L l) { return l.startRecording(42); }, u"Commencer l'enregistrement (42s)"},
        {"startRecording", "it", [](L l) { return l.startRecording(42); }, u"Avvia registrazione (42s)"},
        {"startRecording", "ja", [](L l) { return l.startRecording(42); }, u"42秒の録音を開始"},
        {"startRecording", "pt", [](L l) { return l.startRecording(42); }, u"Começar a gravar 42s"},
        {"startRecording", "ru", [](L l) { return l.startRecording(42); }, u"Начать запись 42 с"},
        {"startRecording", "zh", [](L l) { return l.startRecording(42); }, u"开始录制 42 秒"},
        {"versionLine", "ar", [](L l) { return l.versionLine(kVersion); }, u"الإصدار ‹V›"},
        {"versionLine", "de", [](L l) { return l.versionLine(kVersion); }, u"Version ‹V›"},
        {"versionLine", "en", [](L l) { return l.versionLine(kVersion); }, u"Version ‹V›"},
        {"versionLine", "es", [](L l) { return l.versionLine(kVersion); }, u"Versión ‹V›"},
        {"versionLine", "fr", [](L l) { return l.versionLine(kVersion); }, u"Version ‹V›"},
        {"versionLine", "it", [](L l) { return l.versionLine(kVersion); }, u"Versione ‹V›"},
        {"versionLine", "ja", [](L l) { return l.versionLine(kVersion); }, u"バージョン ‹V›"},
        {"versionLine", "pt", [](L l) { return l.versionLine(kVersion); }, u"Versão ‹V›"},
        {"versionLine", "ru", [](L l) { return l.versionLine(kVersion); }, u"Версия ‹V›"},
        {"versionLine", "zh", [](L l) { return l.versionLine(kVersion); }, u"版本 ‹V›"},
        {"websiteLine", "ar", [](L l) { return l.websiteLine(kUrl); }, u"الموقع الرسمي: ‹U›"},
        {"websiteLine", "de", [](L l) { return l.websiteLine(kUrl); }, u"Offizielle Website: ‹U›"},
        {"websiteLine", "en", [](L l) { return l.websiteLine(kUrl); }, u"Official website: ‹U›"},
        {"websiteLine", "es", [](L l) { return l.websiteLine(kUrl); }, u"Sitio web oficial: ‹U›"},
        {"websiteLine", "fr", [](L l) { return l.websiteLine(kUrl); }, u"Site officiel : ‹U›"},
        {"websiteLine", "it", [](L l) { return l.websiteLine(kUrl); }, u"Sito ufficiale: ‹U›"},
        {"websiteLine", "ja", [](L l) { return l.websiteLine(kUrl); }, u"公式サイト：‹U›"},
        {"websiteLine", "pt", [](L l) { return l.websiteLine(kUrl); }, u"Website oficial: ‹U›"},
        {"websiteLine", "ru", [](L l) { return l.websiteLine(kUrl); }, u"Официальный сайт: ‹U›"},
        {"websiteLine", "zh", [](L l) { return l.websiteLine(kUrl); }, u"官方网站：‹U›"},
        {"withRecordingSuffix", "ar", [](L l) { return l.withRecordingSuffix(42); }, u" (تتضمن تسجيلًا مدته 42 ث)"},
        {"withRecordingSuffix", "de", [](L l) { return l.withRecordingSuffix(42); }, u" (enthält eine 42s-Aufnahme)"},
        {"withRecordingSuffix", "en", [](L l) { return l.withRecordingSuffix(42); }, u" (includes a 42s recording)"},
        {"withRecordingSuffix", "es", [](L l) { return l.withRecordingSuffix(42); }, u" (incluye una grabación de 42s)"},
        {"withRecordingSuffix", "fr", [](L l) { return l.withRecordingSuffix(42); }, u" (avec un enregistrement de 42s)"},
        {"withRecordingSuffix", "it", [](L l) { return l.withRecordingSuffix(42); }, u" (include una registrazione di 42s)"},
        {"withRecordingSuffix", "ja", [](L l) { return l.withRecordingSuffix(42); }, u"（42秒の録音を含む）"},
        {"withRecordingSuffix", "pt", [](L l) { return l.withRecordingSuffix(42); }, u" (inclui uma gravação de 42s)"},
        {"withRecordingSuffix", "ru", [](L l) { return l.withRecordingSuffix(42); }, u" (включает запись 42 с)"},
        {"withRecordingSuffix", "zh", [](L l) { return l.withRecordingSuffix(42); }, u"（含 42 秒录音）"},
    };
    // setFor builds a new set for every row. The unique_ptr it returns is a temporary that lives
    // until the end of the full expression, so the set is still alive while call runs and while
    // the comparison is made. A failing row prints its method key and language code, which
    // identifies it because each pair occurs only once in the table.
    for (const Pattern& p : patterns)
        EXPECT_EQ(p.call(*setFor(p.code)), QString::fromUtf16(p.expected)) << p.key << " " << p.code;
}

} // namespace
