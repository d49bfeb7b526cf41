/*
 * Tests the file writer that replaces a file whole through a temporary file beside it. Each test
 * works in the empty Documents folder that TempHomeTest provides. filesIn shows afterwards that no
 * temporary file is left behind. Failures must come back as the system's own error text.
 * Cancellation is tried before, during and after a write, with two promises pausing
 * writeFileAtomicallyInPieces on a second thread between its pieces. makeFolders is checked on
 * nested, existing and blocked paths.
 */
#include "app/src/services/store_file.h"

#include "tests/app/services_store/test_support.h"

#include <QDir>
#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>
#include <future>
#include <thread>

namespace {

class StoreFileTest : public TempHomeTest {
 protected:
  // System and Hidden are included so that a dot-named leftover or a dangling link is still
  // counted; without them a stray temporary file could go unseen.
  QStringList filesIn(const QString& folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
  }
};

TEST_F(StoreFileTest, ReplacesTheFileWholeAndLeavesNothingBeside) {
  const QString path = documents() + QStringLiteral("/data.json");
  QString error;
  ASSERT_TRUE(writeFileAtomically(path, "first", &error)) << error.toStdString();
  // The mode is narrowed first so that the check after the second write shows the replacement took
  // over a non-default mode rather than getting a fresh one.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // The mode is read back from the file instead of using the flags just requested, so the
  // comparison does not depend on how Qt maps them.
  const QFileDevice::Permissions kept = QFileInfo(path).permissions();
  ASSERT_TRUE(writeFileAtomically(path, "second", &error)) << error.toStdString();
  EXPECT_EQ(readFile(path), "second");
  EXPECT_EQ(QFileInfo(path).permissions(), kept);
  EXPECT_EQ(filesIn(documents()), QStringList{"data.json"});

  // Through a link, the file it names is replaced and the link stays.
  ASSERT_TRUE(QFile::link(path, documents() + QStringLiteral("/link.json")));
  // The write must resolve the link: replacing the link itself would turn link.json into a regular
  // file and leave data.json holding "second".
  ASSERT_TRUE(writeFileAtomically(documents() + QStringLiteral("/link.json"), "third", &error));
  EXPECT_TRUE(QFileInfo(documents() + QStringLiteral("/link.json")).isSymLink());
  EXPECT_EQ(readFile(path), "third");
}

TEST_F(StoreFileTest, AFullDeviceGivesTheSystemsText) {
  // /dev/full accepts an open but fails every write with ENOSPC.
  if (!QFileInfo(QStringLiteral("/dev/full")).exists()) GTEST_SKIP() << "no /dev/full";
  QString error;
  EXPECT_FALSE(writeFileAtomically(QStringLiteral("/dev/full"), QByteArray(300000, 'x'), &error));
  // This is the system's text for ENOSPC, not a message worded by Qt.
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

  // The original limit is saved and restored right after the one call; otherwise later tests in
  // this process would run capped at 64 KiB.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over RLIMIT_FSIZE sends SIGXFSZ, whose default action ends the process; ignoring it
  // makes write() fail with EFBIG, the "File too large" checked below.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 64 KiB against a 1 MiB write (1 << 20 = 1048576 bytes): the first write can take bytes up to
  // the limit, and the next one fails.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = writeFileAtomically(path, QByteArray(1 << 20, 'x'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(error, QStringLiteral("File too large"));
  // The partial bytes went only to the temporary file, which the next check shows was removed.
  EXPECT_EQ(readFile(path), "previous");
  EXPECT_EQ(filesIn(documents()), QStringList{"recording.wav"});
}

// A write called off from another thread leaves no file of it the moment
// the call returns, wherever the write was: not begun, half written (the
// writer still holds its file and goes on), or already in place.
TEST_F(StoreFileTest, ACancelledWriteLeavesNoFileOfItWheneverItIsCalledOff) {
  const QString path = documents() + QStringLiteral("/record.wav");
  writeFile(documents() + QStringLiteral("/other.wav"), "kept");
  QString error;

  WriteCancellation before;
  before.cancel();
  EXPECT_FALSE(writeFileAtomically(path, "x", &error, &before));
  // This is the system's text for ECANCELED.
  EXPECT_EQ(error, QStringLiteral("Operation canceled"));
  EXPECT_EQ(filesIn(documents()), QStringList{"other.wav"});

  WriteCancellation during;
  // writing signals that the first 64 KiB piece is down; calledOff holds the writer there until
  // the main thread has cancelled and checked.
  std::promise<void> writing;
  std::promise<void> calledOff;
  // It starts true, so a false afterwards can only come from the call's return value.
  bool written = true;
  std::thread writer([&] {
    written = writeFileAtomicallyInPieces(
        path,
        [&](const PieceWriter& write, QString*) {
          if (!write(QByteArray(1 << 16, 'a'))) return false;
          writing.set_value();
          // The writer blocks with its temporary file still open, so cancel() meets a write that
          // is half done.
          calledOff.get_future().wait();
          return write(QByteArray(1 << 16, 'b'));
        },
        &error, &during);
  });
  writing.get_future().wait();
  EXPECT_EQ(filesIn(documents()).size(), 2);  // the temporary file beside
  during.cancel();
  // This is checked before the writer resumes: cancel() itself must remove the temporary file
  // while the writer still holds it.
  EXPECT_EQ(filesIn(documents()), QStringList{"other.wav"});
  calledOff.set_value();
  // The join has to come before written and error are read, since the writer thread sets both.
  writer.join();
  EXPECT_FALSE(written);
  EXPECT_EQ(error, QStringLiteral("Operation canceled"));
  EXPECT_EQ(filesIn(documents()), QStringList{"other.wav"});

  WriteCancellation after;
  ASSERT_TRUE(writeFileAtomically(path, "whole", &error, &after)) << error.toStdString();
  EXPECT_EQ(readFile(path), "whole");
  // Cancelling after a successful return still removes the file already put in place at path.
  after.cancel();
  EXPECT_EQ(filesIn(documents()), QStringList{"other.wav"});
  // The other file is untouched, so cancelling removes only its own write's file.
  EXPECT_EQ(readFile(documents() + QStringLiteral("/other.wav")), "kept");
}

TEST_F(StoreFileTest, FolderErrorsGiveTheSystemsText) {
  QString error;
  const QString folder = documents() + QStringLiteral("/a/b/c");
  // All three missing levels, a, b and c, are created in one call.
  ASSERT_TRUE(makeFolders(folder, &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(makeFolders(folder, &error));  // already there

  writeFile(documents() + QStringLiteral("/file"), "x");
  // A path component that is a regular file gives ENOTDIR.
  EXPECT_FALSE(makeFolders(documents() + QStringLiteral("/file/below"), &error));
  EXPECT_EQ(error, QStringLiteral("Not a directory"));
  // The writer does not create missing parent folders, so the call fails with ENOENT.
  EXPECT_FALSE(writeFileAtomically(documents() + QStringLiteral("/none/x"), "x", &error));
  EXPECT_EQ(error, QStringLiteral("No such file or directory"));
}

}  // namespace
