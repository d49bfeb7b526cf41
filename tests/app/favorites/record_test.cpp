// Recording the current sound for the share sheet.
#include "favorites_fixture.h"

#include "app/src/pages/explore_page_state.h"
#include "app/src/pages/recording_job.h"
#include "app/src/pages/snapshot_actions.h"
#include "tests/app/services_binding/fake_engine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

namespace {

const QString kMissingEngine = QStringLiteral("/nonexistent/libtonalith.so");

std::int64_t microsAt(QTime time) {
  return QDateTime(QDate(2026, 12, 14), time, Qt::LocalTime).toMSecsSinceEpoch() * 1000 + 456;
}

class RecordTest : public FavoritesTest {
 protected:
  void start(const QString& engine) {
    sound = std::make_unique<SoundService>(QStringList{engine});
    sound->generateRandomSound(false);
    job.setSound(sound.get());
    job.setProperty("hasCurrentSound", true);
    job.setClock([] { return microsAt(QTime(11, 2, 3, 123)); });
    connect();
  }
  void connect() {
    QObject::connect(&job, &RecordingJob::progressShown,
                     [this](const QString& text) { events << "shown " + text; });
    QObject::connect(&job, &RecordingJob::progressClosed, [this] { events << "closed"; });
    QObject::connect(&job, &RecordingJob::messageRequested,
                     [this](const QString& text) { events << "message " + text; });
  }
  // Records and waits until the job is done.
  void record(const QString& format, double seconds) {
    job.recordAndShare(format, seconds, nullptr);
    ASSERT_TRUE(job.busy());
    ASSERT_TRUE(waitFor([&] { return !job.busy(); }));
    settle();  // the share request is answered after the call returns
  }

  // Starts a recording and waits until its render runs on the worker; a
  // render of many seconds is still far from done then.
  void startRendering(RecordingJob& recorder, double seconds) {
    recorder.recordAndShare(QStringLiteral("wav"), seconds, nullptr);
    ASSERT_TRUE(waitFor([] { return QThreadPool::globalInstance()->activeThreadCount() > 0; }));
  }
  // Lets the render run out, then whatever it would still do.
  static void renderRunsOut() {
    QThreadPool::globalInstance()->waitForDone();
    settle();
  }
  QStringList filesInRecordings() const {
    return QDir(recordings()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  std::unique_ptr<SoundService> sound;
  RecordingJob job;
  QStringList events;
};

TEST_F(RecordTest, WritesTheFileNamedAfterTheTimeAndSharesIt) {
  start(TONALITH_LIBRARY);
  record(QStringLiteral("wav"), 5.0);
  const QString path = recordings() + "/record_2026-12-14T11-02-03.wav";
  EXPECT_EQ(events, QStringList({"shown Recording 5s of audio…", "closed",
                                 "message Recorded 5s of audio — choose where to share"}));
  EXPECT_EQ(readFile(path).size(), 44 + 5 * 48000 * 4);
  ASSERT_EQ(share->calls.size(), 1u);
  EXPECT_EQ(share->calls[0].method, channels::shareFiles);
  EXPECT_EQ(share->calls[0].arguments.value("paths").toStringList(), QStringList{path});
  EXPECT_EQ(share->calls[0].arguments.value("subject").toString(), "Murmel recording");
  // Without an overlay layer there is no origin.
  EXPECT_FALSE(share->calls[0].arguments.contains("origin"));
}

TEST_F(RecordTest, WhereTheDesktopShowsNothingTheScreenSaysWhereTheRecordingIs) {
  start(TONALITH_LIBRARY);
  share->showsFiles = false;
  SnapshotActions screen;  // the screen's messages come through it
  QObject::connect(&screen, &SnapshotActions::messageRequested,
                   [this](const QString& text) { events << "message " + text; });
  record(QStringLiteral("wav"), 5.0);
  ASSERT_TRUE(waitFor([&] { return events.size() == 4; }));
  EXPECT_EQ(
      events.back(),
      QStringLiteral("message Could not show the file — it is \u200Erecord_2026-12-14T11-02-03.wav"
                     "\u200E in \u200E~/Documents/recordings\u200E"));
}

TEST_F(RecordTest, FlacAndAClampedLength) {
  start(TONALITH_LIBRARY);
  TextSource::instance().setLanguage(QStringLiteral("de"));
  record(QStringLiteral("flac"), 0.25);
  const QString path = recordings() + "/record_2026-12-14T11-02-03.flac";
  EXPECT_EQ(events.first(), "shown Nehme 1s Audio auf…");
  EXPECT_TRUE(readFile(path).startsWith("fLaC"));
  ASSERT_EQ(share->calls.size(), 1u);
  EXPECT_EQ(share->calls[0].arguments.value("paths").toStringList(), QStringList{path});
}

TEST_F(RecordTest, NoBytesClosesTheProgressAndSharesNothing) {
  start(kMissingEngine);
  record(QStringLiteral("wav"), 600.0);
  EXPECT_EQ(events,
            QStringList({"shown Recording 600s of audio…", "closed", "message Recording failed"}));
  EXPECT_TRUE(share->calls.empty());
  EXPECT_FALSE(QFileInfo::exists(recordings()));
}

TEST_F(RecordTest, AFailedWriteEndsAsFailedRecording) {
  start(TONALITH_LIBRARY);
  QFile blocker(recordings());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  record(QStringLiteral("wav"), 1.0);
  EXPECT_EQ(events.last(), "message Recording failed");
  EXPECT_TRUE(share->calls.empty());
  EXPECT_EQ(logs().filter(QStringLiteral("录音写入失败: ")).size(), 1);
}

TEST_F(RecordTest, AFullDiskEndsAsFailedRecordingWithTheSystemsText) {
  if (!QFileInfo(QStringLiteral("/dev/full")).exists()) GTEST_SKIP() << "no /dev/full";
  start(TONALITH_LIBRARY);
  ASSERT_TRUE(QDir().mkpath(recordings()));
  ASSERT_TRUE(
      QFile::link(QStringLiteral("/dev/full"), recordings() + "/record_2026-12-14T11-02-03.wav"));
  record(QStringLiteral("wav"), 5.0);
  EXPECT_EQ(events.last(), "message Recording failed");
  EXPECT_TRUE(share->calls.empty());
  const QStringList lines = logs().filter(QStringLiteral("录音写入失败: "));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": No space left on device")))
      << lines[0].toStdString();
}

TEST_F(RecordTest, NothingWithoutASoundAndOneRecordingAtATime) {
  start(TONALITH_LIBRARY);
  job.setProperty("hasCurrentSound", false);
  job.recordAndShare(QStringLiteral("wav"), 5.0, nullptr);
  EXPECT_FALSE(job.busy());
  job.setProperty("hasCurrentSound", true);
  job.recordAndShare(QStringLiteral("wav"), 1.0, nullptr);
  job.recordAndShare(QStringLiteral("wav"), 2.0, nullptr);
  ASSERT_TRUE(waitFor([&] { return !job.busy(); }));
  settle();
  EXPECT_EQ(events.filter("shown").size(), 1);
  EXPECT_EQ(share->calls.size(), 1u);
}

// The render runs beside the event loop: timers keep firing between the
// start of the render and the closing of the progress dialog.
TEST_F(RecordTest, TheEventLoopRunsWhileTheRenderDoes) {
  start(TONALITH_LIBRARY);
  QElapsedTimer clock;
  qint64 lastTickDuringRender = -1;
  qint64 closedAt = -1;
  QTimer ticker;
  ticker.setInterval(2);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (closedAt < 0 && clock.elapsed() > 70) lastTickDuringRender = clock.elapsed();
  });
  QObject::connect(&job, &RecordingJob::progressClosed, [&] { closedAt = clock.elapsed(); });
  clock.start();
  ticker.start();
  record(QStringLiteral("wav"), 30.0);
  ASSERT_GT(closedAt, 0);
  if (closedAt < 90) GTEST_SKIP() << "the render took too little time to tell";
  EXPECT_GT(lastTickDuringRender, 70);
}

// The program's end gives a recording up, at any of its steps: nothing is
// waited for, no file of it is left, under its name or a temporary one, and
// nothing of it is shown or shared, even once the render has run out.
TEST_F(RecordTest, GivingUpLeavesNoFileAndShowsNothing) {
  start(TONALITH_LIBRARY);
  struct Case {
    const char* when;
    bool rendering;
  };
  for (const Case& c : {Case{"before the render starts", false}, Case{"while it renders", true}}) {
    SCOPED_TRACE(c.when);
    events.clear();
    if (c.rendering) {
      startRendering(job, 20.0);
    } else {
      job.recordAndShare(QStringLiteral("wav"), 20.0, nullptr);
    }
    job.giveUp();
    EXPECT_FALSE(job.busy());
    renderRunsOut();
    EXPECT_EQ(events, QStringList{"shown Recording 20s of audio…"});
    EXPECT_TRUE(share->calls.empty());
    EXPECT_EQ(filesInRecordings(), QStringList());
    EXPECT_TRUE(logs().filter(QStringLiteral("录音写入失败: ")).isEmpty());
  }
  // The job records again afterwards.
  events.clear();
  record(QStringLiteral("wav"), 1.0);
  EXPECT_EQ(events.last(), "message Recorded 1s of audio — choose where to share");
  EXPECT_EQ(filesInRecordings(), QStringList{"record_2026-12-14T11-02-03.wav"});
}

// The screen, with the job and the sound service, is taken down while the
// render runs: the worker holds nothing of either, and the recording still
// ends whole in the share sheet.
TEST_F(RecordTest, AJobTakenDownMidRenderStillSharesTheWholeFile) {
  sound = std::make_unique<SoundService>(QStringList{QStringLiteral(TONALITH_LIBRARY)});
  sound->generateRandomSound(false);
  auto recorder = std::make_unique<RecordingJob>();
  recorder->setSound(sound.get());
  recorder->setProperty("hasCurrentSound", true);
  recorder->setClock([] { return microsAt(QTime(11, 2, 3, 123)); });
  startRendering(*recorder, 20.0);
  recorder.reset();
  sound.reset();
  renderRunsOut();
  const QString path = recordings() + "/record_2026-12-14T11-02-03.wav";
  EXPECT_EQ(readFile(path).size(), 44 + 20 * 48000 * 4);
  ASSERT_EQ(share->calls.size(), 1u);
  EXPECT_EQ(share->calls[0].arguments.value("paths").toStringList(), QStringList{path});
}

// The window has gone and the event loop ends: the sound stops then, and the
// recording in progress is given up, before anything else of the end runs.
TEST_F(RecordTest, TheProgramsEndStopsTheSoundAndGivesTheRecordingUp) {
  FakeEngine engine(FAKE_ENGINE);
  ExplorePageState page;
  page.setProperty("engineLibraryPaths", QStringList{FAKE_ENGINE});
  page.componentComplete();
  page._generateSound();
  start(TONALITH_LIBRARY);
  startRendering(job, 20.0);
  engine.takeCalls();

  ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
  EXPECT_EQ(engine.takeCalls(), QStringList{"engine_pause"});
  EXPECT_FALSE(job.busy());
  renderRunsOut();
  EXPECT_EQ(events, QStringList{"shown Recording 20s of audio…"});
  EXPECT_EQ(filesInRecordings(), QStringList());
}

}  // namespace
