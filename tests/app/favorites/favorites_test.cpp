// The favourites sheet's list and the handlers behind its four buttons.
#include "favorites_fixture.h"

#include "app/src/pages/favorites_model.h"
#include "app/src/pages/snapshot_actions.h"
#include "tests/app/services_binding/fake_engine.h"

#include <QFileInfo>
#include <QSignalSpy>

namespace {

// Builds a preset whose graph JSON embeds its id, with a fixed local creation time, so date lines
// come out the same on every run.
SoundPreset preset(const QString& id, const QString& name, const QStringList& tags,
                   std::optional<QString> wavPath = std::nullopt) {
  SoundPreset p;
  p.id = id;
  p.name = name;
  p.graphJson = QStringLiteral("{\"graph\": \"%1\"}").arg(id).toUtf8();
  p.tags = tags;
  p.wavPath = wavPath;
  // Only a preset with a recording gets a duration; the date line shows it as "rec 10s".
  if (wavPath) p.durationSeconds = 10.0;
  p.createdAt =
      IsoDateTime::fromQDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 0), Qt::LocalTime));
  return p;
}

class FavoritesSheetTest : public FavoritesTest {
 protected:
  // The model and the actions share one library, so a change made through the actions reaches the
  // model's rows.
  void SetUp() override {
    FavoritesTest::SetUp();
    model.setLibrary(&library);
    actions.setLibrary(&library);
  }
  // Saves in this order, so the last one given is first in the list.
  void add(const QList<SoundPreset>& presets) {
    // Each save is awaited before the next one starts, which is what fixes the order of the list.
    for (const SoundPreset& p : presets) await(library.save(p));
  }
  QStringList names() const {
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
      result << model.data(model.index(row), FavoritesModel::NameRole).toString();
    return result;
  }
  QVariant role(int row, int role) const { return model.data(model.index(row), role); }
  // The file holds only the four bytes "RIFF"; the tests here depend on it existing, not on its
  // content.
  QString writeRecording(const QString& name) {
    QDir().mkpath(recordings());
    const QString path = recordings() + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    return path;
  }

  SnapshotLibrary library;
  FavoritesModel model;
  SnapshotActions actions;
};

TEST_F(FavoritesSheetTest, EmptyList) {
  // load() may finish later, so settle gives it event-loop time before the counts are read.
  library.load();
  settle();
  EXPECT_EQ(model.totalCount(), 0);
  EXPECT_EQ(model.count(), 0);
  EXPECT_TRUE(model.tags().isEmpty());
}

TEST_F(FavoritesSheetTest, SearchTrimsAndIgnoresCaseWhileTheTotalCountsAll) {
  add({preset("1", "Rainfall", {}), preset("2", "Wind", {"rain"}), preset("3", "Drone", {"deep"})});
  EXPECT_EQ(names(), QStringList({"Drone", "Wind", "Rainfall"}));
  // Surrounding spaces and case do not count: "  RAIN " matches the name Rainfall and Wind's tag
  // "rain", but not Drone.
  model.setSearchText(QStringLiteral("  RAIN "));
  EXPECT_EQ(names(), QStringList({"Wind", "Rainfall"}));
  EXPECT_EQ(model.totalCount(), 3);
  model.setSearchText(QStringLiteral("nothing has this"));
  EXPECT_EQ(model.count(), 0);
  EXPECT_EQ(model.totalCount(), 3);
}

TEST_F(FavoritesSheetTest, TagsSortByCharacterCodesAndOneChipAtMostIsSelected) {
  add({preset("1", "One", {"a", "rain"}), preset("2", "Two", {"B", "a"})});
  // Character codes put upper-case "B" (66) before "a" (97).
  EXPECT_EQ(model.tags(), QStringList({"B", "a", "rain"}));
  model.setTagSelected("a", true);
  EXPECT_EQ(names(), QStringList({"Two", "One"}));
  model.setTagSelected("rain", true);
  EXPECT_EQ(model.selectedTag(), "rain");
  EXPECT_EQ(names(), QStringList({"One"}));
  model.setTagSelected("a", false);  // not the selected one: nothing changes
  EXPECT_EQ(model.selectedTag(), "rain");
  model.setTagSelected("rain", false);
  EXPECT_FALSE(model.hasSelectedTag());
  EXPECT_EQ(model.count(), 2);
}

TEST_F(FavoritesSheetTest, RemovingTheSelectedTagFromItsLastSnapshotClearsTheSelection) {
  add({preset("1", "One", {"a"}), preset("2", "Two", {"solo", "b"})});
  model.setTagSelected("solo", true);
  ASSERT_EQ(names(), QStringList({"Two"}));
  EXPECT_EQ(actions.tagsText("2"), "solo, b");
  QSignalSpy rebuilt(&model, &FavoritesModel::rebuilt);
  // The text " b ,, " trims to the one tag b, with its empty pieces dropped. "solo" then belongs
  // to no snapshot, so its selection is cleared and both rows show again.
  actions.editTags("2", QStringLiteral(" b ,, "));
  // editTags finishes later, so the test waits for the model's rebuilt signal.
  ASSERT_TRUE(waitFor([&] { return rebuilt.size() > 0; }));
  EXPECT_FALSE(model.hasSelectedTag());
  EXPECT_EQ(model.tags(), QStringList({"a", "b"}));
  EXPECT_EQ(names(), QStringList({"Two", "One"}));
}

TEST_F(FavoritesSheetTest, ClearingTheTagTextRemovesAllTags) {
  add({preset("1", "One", {"a", "b"})});
  QSignalSpy changed(&library, &SnapshotLibrary::changed);
  // An empty text leaves the snapshot with no tags, and the saved file then holds an empty array.
  actions.editTags("1", QString());
  ASSERT_TRUE(waitFor([&] { return changed.size() > 0; }));
  EXPECT_TRUE(library.store().snapshots().first().tags.isEmpty());
  EXPECT_TRUE(model.tags().isEmpty());
  EXPECT_TRUE(readFile(documents() + "/snapshots.json").contains("\"tags\":[]"));
}

TEST_F(FavoritesSheetTest, RowsShowTheDateLineAndShareOnlyWithARecording) {
  add({preset("1", "Plain", {}), preset("2", "Recorded", {"x"}, writeRecording("2.wav"))});
  // Row 0 is the recorded preset, saved last, and its date line adds the recording's length.
  EXPECT_EQ(role(0, FavoritesModel::DateLineRole).toString(), "3/7 9:05 · rec 10s");
  EXPECT_EQ(role(1, FavoritesModel::DateLineRole).toString(), "3/7 9:05");
  EXPECT_TRUE(role(0, FavoritesModel::CanShareRole).toBool());
  EXPECT_FALSE(role(1, FavoritesModel::CanShareRole).toBool());
  EXPECT_EQ(role(0, FavoritesModel::TagsRole).toStringList(), QStringList{"x"});
  EXPECT_EQ(role(0, FavoritesModel::SnapshotIdRole).toString(), "2");
  // Changing the language must emit dataChanged exactly once, naming only DateLineRole, before the
  // translated text is read.
  QSignalSpy changed(&model, &FavoritesModel::dataChanged);
  TextSource::instance().setLanguage(QStringLiteral("ja"));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{FavoritesModel::DateLineRole});
  EXPECT_EQ(role(0, FavoritesModel::DateLineRole).toString(), "3/7 9:05 · 録音 10秒");
}

TEST_F(FavoritesSheetTest, DeleteRemovesRowCountAndRecordingAtOnce) {
  const QString recording = writeRecording("2.wav");
  add({preset("1", "Keep", {}), preset("2", "Gone", {}, recording)});
  QSignalSpy rebuilt(&model, &FavoritesModel::rebuilt);
  // The delete removes the recording file too; both are checked once rebuilt fires.
  actions.deleteSnapshot("2");
  ASSERT_TRUE(waitFor([&] { return rebuilt.size() > 0; }));
  EXPECT_EQ(names(), QStringList({"Keep"}));
  EXPECT_EQ(model.totalCount(), 1);
  EXPECT_FALSE(QFileInfo::exists(recording));
}

TEST_F(FavoritesSheetTest, ShareHandsTheRecordingOverOrSaysItIsMissing) {
  const QString recording = writeRecording("2.wav");
  add({preset("1", "Plain", {}), preset("2", "Rec", {}, recording)});
  QSignalSpy messages(&actions, &SnapshotActions::messageRequested);

  actions.shareSnapshot("2", nullptr);
  settle();
  ASSERT_EQ(share->calls.size(), 1u);
  EXPECT_EQ(share->calls[0].arguments.value("paths").toStringList(), QStringList{recording});
  // The subject joins the program's name to the snapshot's name.
  EXPECT_EQ(share->calls[0].arguments.value("subject").toString(), "Murmel — Rec");
  EXPECT_EQ(messages.size(), 0);

  // With the file gone, sharing "2" and sharing "1", which never had a recording, both end in the
  // same message, and the fake sheet gets no new call.
  QFile::remove(recording);
  actions.shareSnapshot("2", nullptr);
  actions.shareSnapshot("1", nullptr);
  settle();
  EXPECT_EQ(share->calls.size(), 1u);
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0].at(0).toString(), "Recording file not found");
  EXPECT_EQ(messages[1].at(0).toString(), "Recording file not found");
}

TEST_F(FavoritesSheetTest, WhereTheDesktopShowsNothingTheMessageSaysWhereTheFileIs) {
  const QString recording = writeRecording("2.wav");
  add({preset("2", "Rec", {}, recording)});
  share->showsFiles = false;
  QSignalSpy messages(&actions, &SnapshotActions::messageRequested);
  // The Russian message wraps the file name and the folder in U+200E left-to-right marks, so the
  // paths keep their order inside the sentence.
  TextSource::instance().setLanguage(QStringLiteral("ru"));
  actions.shareSnapshot("2", nullptr);
  ASSERT_TRUE(waitFor([&] { return messages.size() == 1; }));
  // The home folder is the test's own, so the folder shows as ~/Documents/recordings.
  EXPECT_EQ(messages[0].at(0).toString(),
            QStringLiteral("Не удалось показать файл — это \u200E2.wav\u200E в папке "
                           "\u200E~/Documents/recordings\u200E"));
}

TEST_F(FavoritesSheetTest, ARetagOrDeleteThatDoesNotReachTheFileIsToldAndUndone) {
  const QString recording = writeRecording("2.wav");
  add({preset("1", "Keep", {"a"}), preset("2", "Gone", {}, recording)});
  // A folder where the list should be refuses every write, root's included.
  const QString list = documents() + "/snapshots.json";
  // Putting a directory in the list's place makes every save fail with the system's "Is a
  // directory".
  ASSERT_TRUE(QFile::remove(list));
  ASSERT_TRUE(QDir().mkpath(list));
  QSignalSpy messages(&actions, &SnapshotActions::messageRequested);

  // Both requests go out before either fails. Each message names its snapshot, and the library
  // keeps the old tags and the recording file.
  actions.editTags("1", "b, c");
  actions.deleteSnapshot("2");
  ASSERT_TRUE(waitFor([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages[0].at(0).toString(),
            "The change to snapshot \"Keep\" was not saved: Is a directory");
  EXPECT_EQ(messages[1].at(0).toString(),
            "The change to snapshot \"Gone\" was not saved: Is a directory");
  // rebuild() reads the rows again from the library, which still holds both snapshots.
  model.rebuild();
  EXPECT_EQ(names(), QStringList({"Gone", "Keep"}));
  EXPECT_EQ(library.find("1")->tags, QStringList({"a"}));
  EXPECT_TRUE(QFileInfo::exists(recording));
}

// Through a fake engine that logs its calls: the snapshot's global values,
// the defaults filled in, go out before its graph is loaded and played.
TEST_F(FavoritesSheetTest, PlaySendsTheGlobalValuesBeforeTheGraph) {
  // The fake engine logs its calls, and the sound service loads it from the same path.
  FakeEngine engine(FAKE_ENGINE);
  SoundService sound(QStringList{FAKE_ENGINE});
  ASSERT_TRUE(sound.ready());
  actions.setSound(&sound);
  SoundPreset p = preset("1", "Tuned", {});
  p.globalParams = {{"master_volume", 0.5}, {"master_pitch", 2.0}, {"extra", 3.0}};
  add({p});
  // Drops the calls made during set-up, so that only loadSnapshot's calls are compared.
  engine.takeCalls();
  QSignalSpy loaded(&actions, &SnapshotActions::snapshotLoaded);

  actions.loadSnapshot("1");

  // The global values go out in one fixed order, each missing one at its default (rhythm 1, cutoff
  // 1000, feedback 0 and so on). Then come names outside that set, such as extra, and after them
  // the graph and play.
  EXPECT_EQ(
      engine.takeCalls(),
      QStringList(
          {"engine_set_global_param master_pitch 2", "engine_set_global_param master_rhythm 1",
           "engine_set_global_param master_mod_depth 1",
           "engine_set_global_param master_filter_cutoff 1000",
           "engine_set_global_param master_feedback 0", "engine_set_global_param master_drive 1",
           "engine_set_global_param master_volume 0.5", "engine_set_global_param extra 3",
           "engine_load_graph_json " + QString::fromUtf8(p.graphJson), "engine_play"}));
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_EQ(loaded[0].at(0).toString(), QString::fromUtf8(p.graphJson));
  // Index 6 is master_volume, the seventh name in that order, holding the snapshot's 0.5.
  EXPECT_EQ(sound.globalParams().at(6), qMakePair(QString("master_volume"), 0.5));
}

}  // namespace
