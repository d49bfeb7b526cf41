/*
 * Tests SettingsService, which loads and stores a languageTag in settings.json under the app data
 * folder, through load and setLanguageTag calls that return QFutures. The TempHomeTest fixture
 * supplies the temporary home, await, the file helpers and the captured log lines checked here. A
 * missing file loads silently as an empty tag, while unreadable or malformed text keeps the
 * current tag and logs one line. Writes replace the whole file with compact JSON holding only
 * languageTag, and land in the order they were requested.
 */
#include "app/src/services/settings_service.h"

#include "tests/app/services_store/test_support.h"

#include <QStandardPaths>

namespace {

class SettingsServiceTest : public TempHomeTest {
 protected:
  // FirstStartFollowsTheSystemSilently checks that this path lies under the fixture's home.
  static QString folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  }
  static QString settingsFile() { return folder() + QStringLiteral("/settings.json"); }

  void writeSettings(const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    writeFile(settingsFile(), text);
  }

  // Loads into a service whose tag was "it" before.
  QString loadOver(const QByteArray& text) {
    SettingsService settings;
    // Setting "it" first also writes settings.json, which writeSettings then overwrites. A load
    // that keeps the tag can then be told apart from one that clears it to "".
    await(settings.setLanguageTag(QStringLiteral("it")));
    writeSettings(text);
    await(settings.load());
    return settings.languageTag();
  }
};

TEST_F(SettingsServiceTest, FirstStartFollowsTheSystemSilently) {
  SettingsService settings;
  await(settings.load());
  EXPECT_EQ(settings.languageTag(), "");
  EXPECT_TRUE(logs().isEmpty());
  EXPECT_TRUE(folder().startsWith(home()));
}

TEST_F(SettingsServiceTest, ReadsTheStoredTag) {
  struct Case {
    const char* file;
    const char* tag;
  };
  // Extra keys are ignored, and an empty string, a missing key and null all read as the empty tag.
  for (const Case& c :
       {Case{R"({"languageTag":"de"})", "de"}, Case{R"({"languageTag":"fr","x":1})", "fr"},
        Case{R"( { "languageTag" : "" } )", ""}, Case{"{}", ""},
        Case{R"({"languageTag":null})", ""}}) {
    EXPECT_EQ(loadOver(c.file), c.tag) << c.file;
  }
  EXPECT_TRUE(logs().isEmpty()) << logs().join('\n').toStdString();
}

TEST_F(SettingsServiceTest, MalformedFileLogsOnceAndKeepsTheTag) {
  // A wrong value type, a top-level array, a bare word, an empty file and a missing closing brace
  // must each leave "it".
  for (const char* file :
       {R"({"languageTag": 5})", R"(["de"])", "de", "", R"({"languageTag":"de")"}) {
    EXPECT_EQ(loadOver(file), "it") << file;
    ASSERT_EQ(logs().size(), 1) << file;
    EXPECT_TRUE(logs().front().startsWith(QStringLiteral("设置读取失败: ")))
        << logs().front().toStdString();
    // The prefix must be followed by some detail, so the line is longer than the prefix alone.
    EXPECT_GT(logs().front().size(), QStringLiteral("设置读取失败: ").size());
    clearLogs();
  }
}

TEST_F(SettingsServiceTest, WritesTheWholeFileCompactly) {
  writeSettings(R"({"languageTag":"fr","x":1})");
  SettingsService settings;
  await(settings.load());
  await(settings.setLanguageTag(QStringLiteral("de")));
  // The unknown "x" from the loaded file is not carried over: each write holds only languageTag.
  EXPECT_EQ(readFile(settingsFile()), R"({"languageTag":"de"})");
  await(settings.setLanguageTag(QString()));
  EXPECT_EQ(readFile(settingsFile()), R"({"languageTag":""})");

  SettingsService nextStart;
  await(nextStart.load());
  EXPECT_EQ(nextStart.languageTag(), "");
  EXPECT_TRUE(logs().isEmpty());
}

TEST_F(SettingsServiceTest, WritesLandInTheOrderAsked) {
  SettingsService settings;
  // Both writes start before either is awaited, and the later request must decide both the tag in
  // memory and the file.
  QFuture<void> first = settings.setLanguageTag(QStringLiteral("de"));
  QFuture<void> second = settings.setLanguageTag(QStringLiteral("ja"));
  await(first);
  await(second);
  EXPECT_EQ(settings.languageTag(), "ja");
  EXPECT_EQ(readFile(settingsFile()), R"({"languageTag":"ja"})");
}

TEST_F(SettingsServiceTest, BlockingWaitOnAWriteKeepsTheOrder) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  // waitUntilRead returns once the load has read the file. The two writes are issued while the
  // load is not yet awaited, and the second is waited on by blocking rather than through await.
  HeldReadFile held(settingsFile(), "{}");
  ASSERT_TRUE(held.made());
  SettingsService settings;
  QFuture<void> loading = settings.load();
  ASSERT_TRUE(held.waitUntilRead());
  QFuture<void> first = settings.setLanguageTag(QStringLiteral("de"));
  settings.setLanguageTag(QStringLiteral("ja")).waitForFinished();
  await(first);
  await(loading);
  EXPECT_EQ(readFile(settingsFile()), R"({"languageTag":"ja"})");
}

TEST_F(SettingsServiceTest, NoFolderLogsAndKeepsTheNewTagInMemory) {
  // A plain file where the data folder belongs: the folder cannot exist.
  const QString parent = QFileInfo(folder()).absolutePath();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(parent).absolutePath()));
  writeFile(parent, "in the way");

  SettingsService settings;
  await(settings.setLanguageTag(QStringLiteral("de")));
  EXPECT_EQ(settings.languageTag(), "de");
  ASSERT_EQ(logs().size(), 1);
  EXPECT_TRUE(logs().front().startsWith(QStringLiteral("设置写入失败: ")))
      << logs().front().toStdString();

  // The load fails to read there too, logs with its own prefix and leaves "de" in place.
  await(settings.load());
  EXPECT_EQ(settings.languageTag(), "de");
  ASSERT_EQ(logs().size(), 2);
  EXPECT_TRUE(logs().back().startsWith(QStringLiteral("设置读取失败: ")))
      << logs().back().toStdString();
}

}  // namespace
