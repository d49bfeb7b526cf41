// Saving the current sound as a snapshot, against the real engine and
// without one.
#include "favorites_fixture.h"

#include "app/src/pages/snapshot_actions.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

// A library path that cannot exist, so the sound service starts with no engine and a save stores a
// snapshot without a recording.
const QString kMissingEngine = QStringLiteral("/nonexistent/libtonalith.so");

// 2026-05-04 11:02:03.250017 local time; each call one microsecond later.
std::int64_t fixedMicros() {
  // Converts the local moment to microseconds: its milliseconds times 1000, plus 17 that the
  // millisecond field cannot hold.
  return QDateTime(QDate(2026, 5, 4), QTime(11, 2, 3, 250), Qt::LocalTime).toMSecsSinceEpoch() *
             1000 +
         17;
}

// Wires SnapshotActions to a sound service, the library and a counting clock. start must run
// before any save, because it sets currentGraph and hasCurrentSound, and the no-sound test shows
// that a save needs the latter.
class SaveTest : public FavoritesTest {
 protected:
  void start(const QString& engine) {
    sound = std::make_unique<SoundService>(QStringList{engine});
    actions.setSound(sound.get());
    actions.setLibrary(&library);
    // Each reading returns the fixed moment plus the number of readings so far, so the first
    // reading becomes the id and the second the creation date.
    actions.setClock([this] { return fixedMicros() + ticks++; });
    // The generated graph is kept as currentGraph, so the test can compare it with the graphJson
    // the snapshot stores.
    const QString graph = sound->generateRandomSound(false);
    actions.setProperty("currentGraph", graph);
    actions.setProperty("hasCurrentSound", true);
  }

  // Saves and waits for the message.
  QString save(const QString& format, const QString& name, const QString& tags) {
    QSignalSpy messages(&actions, &SnapshotActions::messageRequested);
    actions.saveFavorite(format, name, tags);
    // Waits for exactly one message. On timeout it returns a marker text, so the comparison fails
    // with a readable value instead of reading from an empty spy.
    if (!waitFor([&] { return messages.size() == 1; })) return QStringLiteral("(no message)");
    return messages.takeFirst().at(0).toString();
  }

  // Held by pointer, so each test builds its service inside start with the engine path it needs.
  std::unique_ptr<SoundService> sound;
  SnapshotLibrary library;
  SnapshotActions actions;
  std::int64_t ticks = 0;
};

// The name is trimmed and the tags split the way splitTags does, keeping the repeated "a". The
// recording is named after the id taken from the first clock reading.
TEST_F(SaveTest, KeepsTheSoundWithItsTenSecondRecording) {
  start(TONALITH_LIBRARY);
  ASSERT_TRUE(sound->ready());
  sound->setGlobalParam(QStringLiteral("master_volume"), 0.5);
  const QString graph = actions.property("currentGraph").toString();

  EXPECT_EQ(save(QStringLiteral("wav"), QStringLiteral("  Rain  "), QStringLiteral(" a,, b , a")),
            QStringLiteral("Saved snapshot \"Rain\" (includes a 10s recording)"));

  ASSERT_EQ(library.count(), 1);
  const SoundPreset preset = library.store().snapshots().first();
  const QString id = QString::number(fixedMicros());  // the first reading of the clock
  EXPECT_EQ(preset.id, id);
  EXPECT_EQ(preset.name, "Rain");
  EXPECT_EQ(preset.graphJson, graph.toUtf8());
  EXPECT_EQ(preset.seed, 0);
  EXPECT_EQ(preset.globalParams, sound->globalParams());
  EXPECT_EQ(preset.tags, QStringList({"a", "b", "a"}));
  ASSERT_TRUE(preset.wavPath.has_value());
  EXPECT_EQ(*preset.wavPath, recordings() + "/" + id + ".wav");
  EXPECT_EQ(preset.durationSeconds, std::optional<double>(10.0));
  // The date is read after the file is written: the second reading.
  EXPECT_EQ(preset.createdAt, IsoDateTime::fromMicrosecondsSinceEpoch(fixedMicros() + 1));

  const QByteArray wav = readFile(*preset.wavPath);
  // 44 header bytes plus 10 seconds of 48000 frames at four bytes each: 44 + 1,920,000 = 1,920,044
  // bytes.
  EXPECT_EQ(wav.size(), 44 + 10 * 48000 * 4);
  EXPECT_TRUE(wav.startsWith("RIFF"));
  EXPECT_TRUE(readFile(documents() + "/snapshots.json").contains(id.toUtf8()));
  // Nothing but the recording is left in the folder (no temporary file).
  EXPECT_EQ(QDir(recordings()).entryList(QDir::Files), QStringList({id + ".wav"}));
}

// Checks the FLAC signature first. Then, only if the flac tool is on the path, it checks that
// "flac -t" reads the file without error; otherwise the rest is skipped.
TEST_F(SaveTest, FlacIsOfferedAndWrittenUnderTheSnapshotsId) {
  start(TONALITH_LIBRARY);
  ASSERT_TRUE(actions.flacSupported());
  save(QStringLiteral("flac"), QStringLiteral("Drone"), QString());
  ASSERT_EQ(library.count(), 1);
  const SoundPreset preset = library.store().snapshots().first();
  EXPECT_TRUE(preset.tags.isEmpty());
  ASSERT_TRUE(preset.wavPath.has_value());
  EXPECT_EQ(*preset.wavPath, recordings() + "/" + preset.id + ".flac");
  EXPECT_TRUE(readFile(*preset.wavPath).startsWith("fLaC"));

  const QString flac = QStandardPaths::findExecutable(QStringLiteral("flac"));
  if (flac.isEmpty()) GTEST_SKIP() << "the flac tool is not installed";
  QProcess check;
  check.start(flac, {QStringLiteral("-t"), QStringLiteral("-s"), *preset.wavPath});
  ASSERT_TRUE(check.waitForFinished(30000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

// Two saves are refused: a name made only of whitespace, then a proper name with hasCurrentSound
// false. settle lets queued work run before the test checks that no message, snapshot, recordings
// folder or list file appeared.
TEST_F(SaveTest, BlankNameOrNoSoundSavesNothing) {
  start(TONALITH_LIBRARY);
  QSignalSpy messages(&actions, &SnapshotActions::messageRequested);
  actions.saveFavorite(QStringLiteral("wav"), QStringLiteral(" \t "), QStringLiteral("a"));
  actions.setProperty("hasCurrentSound", false);
  actions.saveFavorite(QStringLiteral("wav"), QStringLiteral("Rain"), QStringLiteral("a"));
  settle();
  EXPECT_EQ(messages.size(), 0);
  EXPECT_EQ(library.count(), 0);
  EXPECT_FALSE(QFileInfo::exists(recordings()));
  EXPECT_FALSE(QFileInfo::exists(documents() + "/snapshots.json"));
}

// Without an engine the service supplies a mock graph and the default params, so the snapshot has
// neither path nor length, and the message has no recording suffix.
TEST_F(SaveTest, WithoutTheEngineTheSnapshotHasNoRecordingAndNoSuffix) {
  start(kMissingEngine);
  ASSERT_FALSE(sound->ready());
  EXPECT_FALSE(actions.flacSupported());
  EXPECT_EQ(save(QStringLiteral("wav"), QStringLiteral("Mock"), QStringLiteral("x")),
            QStringLiteral("Saved snapshot \"Mock\""));
  ASSERT_EQ(library.count(), 1);
  const SoundPreset preset = library.store().snapshots().first();
  EXPECT_FALSE(preset.wavPath.has_value());
  EXPECT_FALSE(preset.durationSeconds.has_value());
  EXPECT_TRUE(preset.graphJson.contains("\"mock\": true"));
  EXPECT_EQ(preset.globalParams, SoundService::defaultParams());
  EXPECT_FALSE(QFileInfo::exists(recordings()));
}

// A recording that cannot be written does not stop the save: the snapshot is kept without wavPath,
// the message has no suffix, and exactly one log line with the given prefix records the failure.
TEST_F(SaveTest, AFailedWriteSavesWithoutRecordingAndLogsOneLine) {
  start(TONALITH_LIBRARY);
  // A file where the folder should be: the folder cannot be made.
  QFile blocker(recordings());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Switches the shared text source to German, so the expected message uses that language's
  // opening quote.
  TextSource::instance().setLanguage(QStringLiteral("de"));
  EXPECT_EQ(save(QStringLiteral("wav"), QStringLiteral("Wind"), QString()),
            QStringLiteral("Snapshot „Wind\" gespeichert"));
  ASSERT_EQ(library.count(), 1);
  EXPECT_FALSE(library.store().snapshots().first().wavPath.has_value());
  EXPECT_EQ(logs().filter(QStringLiteral("录音写入失败: ")).size(), 1)
      << logs().join('\n').toStdString();
}

// When the list cannot be written, the snapshot is not added and the recording already written is
// not left behind. The system's error text, "Is a directory", is carried into both the message and
// the log line.
TEST_F(SaveTest, ASnapshotListThatCannotBeWrittenIsToldAndLeavesNoRecording) {
  start(TONALITH_LIBRARY);
  // A folder where the list should be refuses the write, root's included;
  // the recordings folder beside it takes the recording.
  ASSERT_TRUE(QDir().mkpath(documents() + "/snapshots.json"));
  TextSource::instance().setLanguage(QStringLiteral("de"));
  EXPECT_EQ(save(QStringLiteral("wav"), QStringLiteral("Wind"), QString()),
            QStringLiteral("Snapshot „Wind\" wurde nicht gespeichert: Is a directory"));
  EXPECT_EQ(library.count(), 0);
  EXPECT_TRUE(QDir(recordings()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(logs().filter(QStringLiteral("快照保存失败: Is a directory")).size(), 1)
      << logs().join('\n').toStdString();
}

}  // namespace
