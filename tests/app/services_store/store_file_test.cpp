#include "app/src/services/store_file.h"

#include "tests/app/services_store/test_support.h"

#include <QDir>
#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>

namespace {

class StoreFileTest : public TempHomeTest {
 protected:
  QStringList filesIn(const QString& folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
  }
};

TEST_F(StoreFileTest, ReplacesTheFileWholeAndLeavesNothingBeside) {
  const QString path = documents() + QStringLiteral("/data.json");
  QString error;
  ASSERT_TRUE(writeFileAtomically(path, "first", &error)) << error.toStdString();
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  const QFileDevice::Permissions kept = QFileInfo(path).permissions();
  ASSERT_TRUE(writeFileAtomically(path, "second", &error)) << error.toStdString();
  EXPECT_EQ(readFile(path), "second");
  EXPECT_EQ(QFileInfo(path).permissions(), kept);
  EXPECT_EQ(filesIn(documents()), QStringList{"data.json"});

  // Through a link, the file it names is replaced and the link stays.
  ASSERT_TRUE(QFile::link(path, documents() + QStringLiteral("/link.json")));
  ASSERT_TRUE(writeFileAtomically(documents() + QStringLiteral("/link.json"), "third", &error));
  EXPECT_TRUE(QFileInfo(documents() + QStringLiteral("/link.json")).isSymLink());
  EXPECT_EQ(readFile(path), "third");
}

TEST_F(StoreFileTest, AFullDeviceGivesTheSystemsText) {
  if (!QFileInfo(QStringLiteral("/dev/full")).exists()) GTEST_SKIP() << "no /dev/full";
  QString error;
  EXPECT_FALSE(writeFileAtomically(QStringLiteral("/dev/full"), QByteArray(300000, 'x'), &error));
  EXPECT_EQ(error, QStringLiteral("No space left on device"));
  // The device is written in place, never replaced.
  EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
}

TEST_F(StoreFileTest, AWriteCutShortKeepsThePreviousFileAndSaysWhy) {
  // The disk fills up part of the way through: the first write() takes
  // some of the bytes, the next one fails.
  const QString path = documents() + QStringLiteral("/recording.wav");
  QString error;
  ASSERT_TRUE(writeFileAtomically(path, "previous", &error));

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = writeFileAtomically(path, QByteArray(1 << 20, 'x'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(error, QStringLiteral("File too large"));
  EXPECT_EQ(readFile(path), "previous");
  EXPECT_EQ(filesIn(documents()), QStringList{"recording.wav"});
}

TEST_F(StoreFileTest, FolderErrorsGiveTheSystemsText) {
  QString error;
  const QString folder = documents() + QStringLiteral("/a/b/c");
  ASSERT_TRUE(makeFolders(folder, &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(makeFolders(folder, &error));  // already there

  writeFile(documents() + QStringLiteral("/file"), "x");
  EXPECT_FALSE(makeFolders(documents() + QStringLiteral("/file/below"), &error));
  EXPECT_EQ(error, QStringLiteral("Not a directory"));
  EXPECT_FALSE(writeFileAtomically(documents() + QStringLiteral("/none/x"), "x", &error));
  EXPECT_EQ(error, QStringLiteral("No such file or directory"));
}

}  // namespace
