/*
 * Exercises SnapshotStore against real files under a temporary home, where
 * documents()/snapshots.json holds the list. Loading covers a missing file, an empty array, an
 * unreadable file and a partly broken one. Broken files stay in place and are copied or moved to
 * snapshots-unreadable-*.json. Writes made through save, updateTags and deleteSnapshot are queued.
 * Failures come back in SnapshotWrite.error and in a log line, and after a failure the in-memory
 * list again matches the file. fileContents re-reads the file with nlohmann::json and
 * SoundPreset::fromJson, independently of the store, so each check compares the store's list with
 * what was actually written.
 */
#include "app/src/services/snapshot_store.h"

#include "tests/app/services_store/test_support.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// durationSeconds is 10.0 only when a wavPath is given, and absent otherwise.
SoundPreset preset(const QString& id, const QString& name, const QStringList& tags = {},
                   const std::optional<QString>& wavPath = std::nullopt) {
  return SoundPreset{
      .id = id,
      .name = name,
      .graphJson = QByteArrayLiteral("{\n  \"seed\": 7\n}"),
      .seed = 0,
      .globalParams = {{QStringLiteral("master_pitch"), 1.0},
                       {QStringLiteral("master_volume"), 0.8}},
      .wavPath = wavPath,
      .durationSeconds = wavPath ? std::optional<double>(10.0) : std::nullopt,
      .createdAt = *IsoDateTime::parse(QStringLiteral("2024-03-05T14:07:09.123")),
      .tags = tags,
  };
}

QStringList namesOf(const QList<SoundPreset>& snapshots) {
  QStringList names;
  for (const SoundPreset& s : snapshots) names.append(s.name);
  return names;
}

class SnapshotStoreTest : public TempHomeTest {
 protected:
  QString snapshotsFile() const { return documents() + QStringLiteral("/snapshots.json"); }

  // What the file holds, read the way the store reads it.
  QList<SoundPreset> fileContents() const {
    // Parses the whole file with the JSON library, so a test fails if the store wrote anything
    // that is not a JSON array of valid snapshots.
    const Json json = Json::parse(readFile(snapshotsFile()).toStdString());
    QList<SoundPreset> snapshots;
    for (const Json& element : json) snapshots.append(SoundPreset::fromJson(element));
    return snapshots;
  }

  // Only names in the documents folder matching the aside pattern count, so the live
  // snapshots.json is never included.
  QStringList asideFiles() const {
    return QDir(documents())
        .entryList({QStringLiteral("snapshots-unreadable-*.json")}, QDir::Files);
  }

  // A compact array dump, the form the store's own file is compared against byte for byte.
  QByteArray fileOf(std::initializer_list<SoundPreset> snapshots) const {
    Json array = Json::array();
    for (const SoundPreset& s : snapshots) array.push_back(s.toJson());
    return QByteArray::fromStdString(array.dump());
  }

  // Requires exactly one log line carrying the prefix plus some detail after it.
  void expectOneLog(const QString& prefix) const {
    ASSERT_EQ(logs().size(), 1) << logs().join('\n').toStdString();
    EXPECT_TRUE(logs().front().startsWith(prefix)) << logs().front().toStdString();
    EXPECT_GT(logs().front().size(), prefix.size());
  }
};

// ---- Loading ------------------------------------------------------------

TEST_F(SnapshotStoreTest, NoFileOrAnEmptyArrayGivesAnEmptyList) {
  SnapshotStore store;
  await(store.load());
  EXPECT_TRUE(store.snapshots().isEmpty());
  // Loading with no file must not create one.
  EXPECT_FALSE(QFileInfo::exists(snapshotsFile()));

  writeFile(snapshotsFile(), "[]");
  SnapshotStore fromEmptyArray;
  await(fromEmptyArray.load());
  EXPECT_TRUE(fromEmptyArray.snapshots().isEmpty());
  // Neither the missing file nor the empty array counts as a failure worth logging.
  EXPECT_TRUE(logs().isEmpty());
}

TEST_F(SnapshotStoreTest, LoadsEntriesInFileOrder) {
  // The keys are in a different order, tags and globalParams are null, an extra key is present,
  // numbers are integers, and one createdAt has a Z. This is the lenient form the general reader
  // accepts.
  writeFile(
      snapshotsFile(),
      R"([{"id":"2","name":"Newer","graphJson":"{}","seed":0,"globalParams":{"master_volume":1},)"
      R"("durationSeconds":10,"wavPath":"/r/2.wav","createdAt":"2024-03-05T14:07:09.123Z"},)"
      R"({"id":"1","name":"Older","graphJson":"{}","seed":3,"tags":null,"globalParams":null,)"
      R"("createdAt":"2024-03-04T10:00:00.000","extra":[1,2]}])");
  SnapshotStore store;
  await(store.load());
  const QList<SoundPreset> snapshots = store.snapshots();
  ASSERT_EQ(namesOf(snapshots), QStringList({"Newer", "Older"}));
  EXPECT_EQ(snapshots[0].globalParams, GlobalValues({{"master_volume", 1.0}}));
  EXPECT_EQ(snapshots[0].durationSeconds, std::optional<double>(10.0));
  // The trailing Z makes that timestamp UTC.
  EXPECT_TRUE(snapshots[0].createdAt.isUtc());
  EXPECT_TRUE(snapshots[1].tags.isEmpty());
  EXPECT_TRUE(snapshots[1].globalParams.isEmpty());
  EXPECT_EQ(snapshots[1].seed, 3);
  EXPECT_TRUE(logs().isEmpty());
}

// Each content below fails as a whole: not JSON, an object, a number element, a truncated array, a
// fractional seed, a missing createdAt, or invalid UTF-8 in a name.
TEST_F(SnapshotStoreTest, UnreadableFileEmptiesTheListAndStaysAsItWas) {
  const QByteArray good = fileOf({preset("1", "Fine")});
  const QByteArray noCreatedAt =
      QByteArray(good).replace(R"(,"createdAt":"2024-03-05T14:07:09.123")", "");
  for (const QByteArray& contents :
       {QByteArray("not json"), QByteArray(R"({"id":"1"})"), QByteArray("[1]"),
        QByteArray(good).chopped(1), QByteArray(good).replace(R"("seed":0)", R"("seed":0.0)"),
        noCreatedAt, QByteArray(good).replace("Fine", "F\xff\xfe")}) {
    // Guards against a replace() that matched nothing, which would silently test the good file.
    ASSERT_NE(contents, good);
    writeFile(snapshotsFile(), contents);
    clearLogs();
    SnapshotStore store;
    await(store.load());
    EXPECT_TRUE(store.snapshots().isEmpty()) << contents.toStdString();
    expectOneLog(QStringLiteral("快照加载失败: "));
    // A failed load leaves the file's bytes untouched.
    EXPECT_EQ(readFile(snapshotsFile()), contents);
  }
}

// Seven snapshots, with the fourth given a fractional seed. The indented dump makes the file
// differ from the compact form the store writes.
TEST_F(SnapshotStoreTest, BrokenSnapshotsAreLeftOutAndTheFileIsKeptAsItWas) {
  QList<SoundPreset> good;
  Json array = Json::array();
  for (int i = 1; i <= 7; ++i) {
    const SoundPreset s = preset(QString::number(i), QStringLiteral("Sound %1").arg(i));
    Json entry = s.toJson();
    if (i == 4) {
      entry["seed"] = 0.5;
    } else {
      good.append(s);
    }
    array.push_back(entry);
  }
  const QByteArray broken = QByteArray::fromStdString(array.dump(2));
  writeFile(snapshotsFile(), broken);

  // Kept at once, and only once while the file stays as it is.
  for (int start = 0; start < 2; ++start) {
    clearLogs();
    SnapshotStore store;
    await(store.load());
    EXPECT_EQ(store.snapshots(), good);
    expectOneLog(QStringLiteral("快照加载失败: 1 of 7 snapshots left out: "));
    // Exactly one aside file exists, and it has the name the store reports.
    ASSERT_EQ(asideFiles(), QStringList{store.unreadableFileKeptAs()});
    EXPECT_EQ(readFile(documents() + '/' + store.unreadableFileKeptAs()), broken);
    // The original stays in place; only a copy is set aside.
    EXPECT_EQ(readFile(snapshotsFile()), broken);
  }

  SnapshotStore store;
  await(store.load());
  // Retagging and saving rewrite the file from the in-memory list: the six good snapshots plus one
  // new one make seven.
  await(store.updateTags(QStringLiteral("2"), {"kept"}));
  await(store.save(preset("8", "New")));
  EXPECT_EQ(fileContents(), store.snapshots());
  EXPECT_EQ(store.snapshots().size(), 7);
  ASSERT_EQ(asideFiles().size(), 1);
  // The rewrite leaves the single aside copy as it was.
  EXPECT_EQ(readFile(documents() + '/' + asideFiles().front()), broken);
}

TEST_F(SnapshotStoreTest, FailedFileIsMovedAsideBeforeTheFirstWrite) {
  // A string seed makes the file unreadable as a whole, not just one entry.
  const QByteArray broken =
      fileOf({preset("1", "Precious")}).replace(R"("seed":0)", R"("seed":"zero")");
  writeFile(snapshotsFile(), broken);
  SnapshotStore store;
  await(store.load());
  // Logs are cleared after the load so that only what the saves log is checked.
  clearLogs();

  await(store.save(preset("2", "New")));
  await(store.save(preset("3", "Newer")));
  const QStringList aside = asideFiles();
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(readFile(documents() + '/' + aside.front()), broken);
  // Newest first: each save puts its snapshot at the front.
  EXPECT_EQ(namesOf(fileContents()), QStringList({"Newer", "New"}));
  EXPECT_TRUE(logs().isEmpty()) << logs().join('\n').toStdString();
}

// Each round writes a bad file, loads it and saves, so each bad file is moved aside under a
// distinct name.
TEST_F(SnapshotStoreTest, SecondFailedFileGetsItsOwnName) {
  // Two bad starts within the same second must not collide.
  for (const char* contents : {"first bad", "second bad"}) {
    writeFile(snapshotsFile(), contents);
    SnapshotStore store;
    await(store.load());
    await(store.save(preset("1", "A")));
  }
  QStringList kept;
  for (const QString& name : asideFiles())
    kept.append(QString::fromUtf8(readFile(documents() + '/' + name)));
  // The aside names carry no order tied to the contents, so both are sorted before comparison.
  kept.sort();
  EXPECT_EQ(kept, QStringList({"first bad", "second bad"}));
}

// ---- Writing ------------------------------------------------------------

TEST_F(SnapshotStoreTest, BlockingWaitOnAWriteNeverRunsItBesideTheLoad) {
  HeldReadFile held(snapshotsFile(), "not json");
  ASSERT_TRUE(held.made());
  SnapshotStore store;
  QFuture<void> loading = store.load();
  ASSERT_TRUE(held.waitUntilRead());
  // The save is waited on while the load is still in flight, so the write must queue behind the
  // failed load.
  store.save(preset("1", "New")).waitForFinished();
  await(loading);
  // The write waited for the failed load, so that file went aside first.
  EXPECT_EQ(
      QDir(documents())
          .entryList({QStringLiteral("snapshots-unreadable-*.json")}, QDir::Files | QDir::System)
          .size(),
      1);
  // Only the new snapshot is written; the bad content survives only in the aside file.
  EXPECT_EQ(namesOf(fileContents()), QStringList({"New"}));
}

TEST_F(SnapshotStoreTest, TwoSavesInARowPutTheSecondFirst) {
  SnapshotStore store;
  await(store.load());
  QFuture<SnapshotWrite> first = store.save(preset("1", "First"));
  // The second save is queued before the first finishes.
  QFuture<SnapshotWrite> second = store.save(preset("2", "Second"));
  await(first);
  await(second);
  EXPECT_EQ(namesOf(store.snapshots()), QStringList({"Second", "First"}));
  // The file bytes equal the compact dump in the same newest-first order.
  EXPECT_EQ(readFile(snapshotsFile()), fileOf({preset("2", "Second"), preset("1", "First")}));
}

TEST_F(SnapshotStoreTest, ManyChangesInFlightEndWithTheNewestList) {
  SnapshotStore store;
  await(store.load());
  QList<QFuture<SnapshotWrite>> pending;
  // 40 saves, 14 retags (i = 0, 3, …, 39) and 8 deletes, at i = 4, 9, …, 39, of ids 2, 7, …, 37.
  // Every deleted id was saved earlier, leaving 40 − 8 = 32.
  for (int i = 0; i < 40; ++i) {
    const QString id = QString::number(i);
    pending.append(store.save(preset(id, QStringLiteral("Sound %1").arg(i))));
    if (i % 3 == 0) pending.append(store.updateTags(id, {QStringLiteral("t%1").arg(i)}));
    if (i % 5 == 4) pending.append(store.deleteSnapshot(QString::number(i - 2)));
  }
  for (const QFuture<SnapshotWrite>& future : pending) await(future);
  EXPECT_EQ(store.snapshots().size(), 32);
  EXPECT_EQ(fileContents(), store.snapshots());
  EXPECT_TRUE(logs().isEmpty()) << logs().join('\n').toStdString();
}

TEST_F(SnapshotStoreTest, ExtraKeysAreDroppedWhenTheFileIsRewritten) {
  Json entry = preset("1", "Kept").toJson();
  entry["extra"] = "gone soon";
  writeFile(snapshotsFile(), QByteArray::fromStdString(Json::array({entry}).dump()));
  SnapshotStore store;
  await(store.load());
  // Deleting an unknown id still rewrites the file, which drops the extra key.
  await(store.deleteSnapshot(QStringLiteral("no such id")));
  EXPECT_EQ(namesOf(store.snapshots()), QStringList({"Kept"}));
  EXPECT_EQ(readFile(snapshotsFile()), fileOf({preset("1", "Kept")}));
}

TEST_F(SnapshotStoreTest, FailedWriteIsToldAndTheListIsAgainWhatTheFileHolds) {
  SnapshotStore store;
  await(store.load());
  // result() blocks until the write is done.
  ASSERT_TRUE(store.save(preset("1", "Saved")).result().written());

  // A folder where the list should be refuses the write, root included.
  ASSERT_TRUE(QFile::remove(snapshotsFile()));
  // A directory now occupies the file's path.
  ASSERT_TRUE(QDir().mkpath(snapshotsFile()));
  clearLogs();
  const SnapshotWrite write = store.save(preset("2", "Unsaved")).result();
  // The error carries the system's text for the failure.
  EXPECT_EQ(write.error, QStringLiteral("Is a directory"));
  EXPECT_EQ(logs(), QStringList{QStringLiteral("快照保存失败: Is a directory")});
  // The unsaved snapshot is gone from the list, so the list again matches the file.
  EXPECT_EQ(namesOf(store.snapshots()), QStringList({"Saved"}));
  // Later writes also fail while the directory remains, and the retag is rolled back too.
  EXPECT_FALSE(store.updateTags(QStringLiteral("1"), {"x"}).result().written());
  EXPECT_TRUE(store.snapshots()[0].tags.isEmpty());

  // A failed delete keeps the snapshot and its recording.
  const QString recording = documents() + QStringLiteral("/3.wav");
  writeFile(recording, "RIFF");
  // Clearing the directory lets this save succeed, so the snapshot with a recording is in the file
  // before the next failure.
  ASSERT_TRUE(QDir(snapshotsFile()).removeRecursively());
  ASSERT_TRUE(store.save(preset("3", "Recorded", {}, recording)).result().written());
  ASSERT_TRUE(QFile::remove(snapshotsFile()));
  ASSERT_TRUE(QDir().mkpath(snapshotsFile()));
  EXPECT_FALSE(store.deleteSnapshot(QStringLiteral("3")).result().written());
  EXPECT_EQ(namesOf(store.snapshots()), QStringList({"Recorded", "Saved"}));
  // The delete failed, so the recording is not removed either.
  EXPECT_TRUE(QFileInfo::exists(recording));

  // Without a documents folder nothing is written either.
  ASSERT_TRUE(QDir(documents()).removeRecursively());
  EXPECT_FALSE(store.save(preset("4", "Nowhere")).result().written());
  EXPECT_FALSE(QFileInfo::exists(documents()));  // the store does not create the folder
  ASSERT_TRUE(QDir().mkpath(documents()));
  ASSERT_TRUE(store.save(preset("5", "Later")).result().written());
  // The snapshot from the failed save is not in the list or file; only Later was added.
  EXPECT_EQ(namesOf(fileContents()), QStringList({"Later", "Recorded", "Saved"}));
}

TEST_F(SnapshotStoreTest, AFullDiskIsToldWithTheSystemsText) {
  if (!QFileInfo(QStringLiteral("/dev/full")).exists()) GTEST_SKIP() << "no /dev/full";
  // Writes through this link hit the full device and fail with the system's no-space error.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), snapshotsFile()));
  // No load comes first, so save works on an empty list.
  SnapshotStore store;
  EXPECT_EQ(store.save(preset("1", "Unsaved")).result().error,
            QStringLiteral("No space left on device"));
  EXPECT_EQ(logs(), QStringList{QStringLiteral("快照保存失败: No space left on device")});
  EXPECT_TRUE(store.snapshots().isEmpty());
}

TEST_F(SnapshotStoreTest, ListWithANonFiniteNumberIsNotWritten) {
  SnapshotStore store;
  await(store.load());
  await(store.save(preset("1", "Good")));
  const QByteArray before = readFile(snapshotsFile());

  SoundPreset bad = preset("2", "Bad");
  // A NaN param makes the list unencodable, so nothing reaches the disk.
  bad.globalParams.append(
      {QStringLiteral("master_drive"), std::numeric_limits<double>::quiet_NaN()});
  EXPECT_FALSE(store.save(bad).result().written());
  expectOneLog(QStringLiteral("快照保存失败: "));
  // The file keeps the previous good content byte for byte.
  EXPECT_EQ(readFile(snapshotsFile()), before);
  EXPECT_EQ(namesOf(store.snapshots()), QStringList({"Good"}));
}

// ---- Queries ------------------------------------------------------------

TEST_F(SnapshotStoreTest, FilterMatchesTextAndExactTag) {
  SnapshotStore store;
  for (const SoundPreset& s :
       {preset("1", "Rainfall"), preset("2", "Storm", {"rain"}), preset("3", "Drops", {"Rain"}),
        preset("4", "Drizzle", {"rainy", "soft"}), preset("5", "Wind", {"air"})}) {
    // The saves are not awaited, yet filter sees all five, so the list changes before the write
    // finishes.
    store.save(s);
  }
  // Newest first: 5, 4, 3, 2, 1.
  EXPECT_EQ(namesOf(store.filter(QStringLiteral("  RAIN \t"), std::nullopt)),
            QStringList({"Drizzle", "Drops", "Storm", "Rainfall"}));
  // The tag must match exactly and with case, so "Rain" and "rainy" do not count.
  EXPECT_EQ(namesOf(store.filter(QString(), QStringLiteral("rain"))), QStringList({"Storm"}));
  // Both conditions must hold: "dr" matches Drops and Drizzle, but only Drizzle has "soft".
  EXPECT_EQ(namesOf(store.filter(QStringLiteral("dr"), QStringLiteral("soft"))),
            QStringList({"Drizzle"}));
  // Text that trims to nothing matches every snapshot.
  EXPECT_EQ(namesOf(store.filter(QStringLiteral("   "), std::nullopt)).size(), 5);
  EXPECT_TRUE(store.filter(QStringLiteral("thunder"), std::nullopt).isEmpty());
}

TEST_F(SnapshotStoreTest, AllTagsInTheOrderFirstMet) {
  SnapshotStore store;
  store.save(preset("1", "Older", {"a", "c"}));
  store.save(preset("2", "Newer", {"b", "a"}));
  store.save(preset("3", "Untagged"));
  // Newest first gives b and a from Newer; a is not repeated, then c comes from Older; the
  // untagged snapshot adds nothing.
  EXPECT_EQ(store.allTags(), QStringList({"b", "a", "c"}));
}

// ---- Deleting and retagging ----------------------------------------------

TEST_F(SnapshotStoreTest, DeleteRemovesEverySnapshotWithTheIdAndItsRecording) {
  const QString recordings = documents() + QStringLiteral("/recordings");
  ASSERT_TRUE(QDir().mkpath(recordings));
  // other.wav belongs to a snapshot that stays, so it must survive.
  for (const char* name : {"/a.wav", "/b.flac", "/other.wav"}) writeFile(recordings + name, "RIFF");

  SnapshotStore store;
  await(store.save(preset("7", "Old twin", {}, recordings + "/a.wav")));
  await(store.save(preset("8", "Other", {}, recordings + "/other.wav")));
  await(store.save(preset("7", "New twin", {}, recordings + "/b.flac")));
  // The recording file of this snapshot does not exist; deleting it must not log.
  await(store.save(preset("9", "Recording removed by the user", {}, recordings + "/gone.wav")));
  // An empty path means there is no recording file to remove.
  await(store.save(preset("10", "Empty path", {}, QString())));

  // Id 7 is held by two snapshots; both go, and so do both their recordings.
  for (const char* id : {"7", "9", "10"}) await(store.deleteSnapshot(QString::fromUtf8(id)));
  EXPECT_EQ(namesOf(store.snapshots()), QStringList({"Other"}));
  EXPECT_EQ(fileContents(), store.snapshots());
  EXPECT_FALSE(QFileInfo::exists(recordings + "/a.wav"));
  EXPECT_FALSE(QFileInfo::exists(recordings + "/b.flac"));
  EXPECT_TRUE(QFileInfo::exists(recordings + "/other.wav"));
  EXPECT_TRUE(logs().isEmpty()) << logs().join('\n').toStdString();
}

TEST_F(SnapshotStoreTest, RecordingThatCannotBeDeletedIsLoggedAndTheSnapshotStillGoes) {
  // Nobody, not even root, may unlink a file of /proc.
  const QString undeletable = QStringLiteral("/proc/version");
  // Skipped on systems without /proc.
  if (!QFileInfo(undeletable).isFile()) GTEST_SKIP() << "no /proc";
  SnapshotStore store;
  await(store.save(preset("1", "Stuck", {}, undeletable)));
  clearLogs();
  await(store.deleteSnapshot(QStringLiteral("1")));
  // The unlink failure is logged, but the snapshot is still removed from the list and the file.
  expectOneLog(QStringLiteral("删除录音文件失败: "));
  EXPECT_TRUE(store.snapshots().isEmpty());
  EXPECT_TRUE(fileContents().isEmpty());
}

TEST_F(SnapshotStoreTest, UpdateTagsRetagsOnlyTheNewestWithTheId) {
  SnapshotStore store;
  await(store.save(preset("1", "Older twin", {"x"})));
  await(store.save(preset("1", "Newer twin", {"y"})));

  await(store.updateTags(QStringLiteral("1"), {"calm", "night"}));
  EXPECT_EQ(store.snapshots()[0].tags, QStringList({"calm", "night"}));
  // Only index 0, the newer of the two snapshots with id 1, changes.
  EXPECT_EQ(store.snapshots()[1].tags, QStringList({"x"}));
  EXPECT_EQ(fileContents(), store.snapshots());

  // An empty tag list is a valid retag and is written out.
  await(store.updateTags(QStringLiteral("1"), {}));
  EXPECT_TRUE(store.snapshots()[0].tags.isEmpty());
  EXPECT_EQ(fileContents(), store.snapshots());

  const QList<SoundPreset> before = store.snapshots();
  ASSERT_TRUE(QFile::remove(snapshotsFile()));
  // The file was removed beforehand; an unknown id changes no snapshot but still writes the file.
  await(store.updateTags(QStringLiteral("nobody"), {"z"}));
  EXPECT_EQ(store.snapshots(), before);
  EXPECT_EQ(fileContents(), before);  // written again all the same
}

}  // namespace
