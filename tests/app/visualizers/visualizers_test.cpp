// Both visualizers in a window of their own, polling a sound service bound
// to the fake engine, whose call log shows every poll.
#include "app/src/controls/visualizers/import_visualizers.h"
#include "app/src/controls/visualizers/sound_visualizer.h"
#include "app/src/controls/visualizers/visual_scheme_list.h"
#include "app/src/controls/visualizers/waveform_visualizer.h"
#include "app/src/services/sound_service.h"
#include "tests/app/services_binding/fake_engine.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A scheme that records what it is given.
class RecordingScheme : public VisualScheme {
 public:
  // The id doubles as the display name.
  explicit RecordingScheme(QString id) : _id(std::move(id)) {}
  QString id() const override { return _id; }
  QString name() const override { return _id; }
  // Records what each frame was given instead of drawing anything.
  void paint(VisualCanvas&, QSizeF size, const VisualData& data) override {
    frames.push_back(Frame{data.waveform.size(), data.level, data.time, data.playing, size});
  }
  // Counts resets so tests can check when a scheme is restarted.
  void reset() override { ++resets; }

  struct Frame {
    qsizetype samples;
    double level;
    double time;
    bool playing;
    QSizeF size;
  };
  std::vector<Frame> frames;
  int resets = 0;

 private:
  QString _id;
};

// The list owns the schemes. The raw pointers, in the order the ids were given, stay valid only
// while the list lives.
struct Recorded {
  std::unique_ptr<VisualSchemeList> list;
  std::vector<RecordingScheme*> schemes;
};

// Each pointer is taken before its unique_ptr is moved into the list.
Recorded recordingList(std::initializer_list<const char*> ids) {
  Recorded result;
  std::vector<std::unique_ptr<VisualScheme>> schemes;
  for (const char* id : ids) {
    auto scheme = std::make_unique<RecordingScheme>(QString::fromUtf8(id));
    result.schemes.push_back(scheme.get());
    schemes.push_back(std::move(scheme));
  }
  result.list = std::make_unique<VisualSchemeList>(std::move(schemes));
  return result;
}

class VisualizersTest : public testing::Test {
 protected:
  // The level is set before the service loads the fake engine, so every level poll returns 0.25.
  // takeCalls then discards the calls made while loading, so tests count only their own polls, and
  // exposing the window lets parented items receive frames.
  void SetUp() override {
    engine.setLevel(0.25f);
    service = std::make_unique<SoundService>(QStringList{FAKE_ENGINE});
    ASSERT_TRUE(service->ready());
    engine.takeCalls();
    view.setColor(Qt::black);
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }

  // Waits until the fake engine has seen `count` more waveform reads.
  bool waitForWaveformReads(int count) {
    // takeCalls empties the log on each poll, so reads are summed across iterations. qWaitFor
    // returns false on timeout.
    int seen = 0;
    return QTest::qWaitFor([&] {
      const QStringList calls = engine.takeCalls();
      seen += static_cast<int>(calls.filter("engine_get_waveform").size());
      return seen >= count;
    });
  }

  // Clears the log, waits, and counts only the waveform reads made in that span.
  int waveformReadsDuring(int milliseconds) {
    engine.takeCalls();
    QTest::qWait(milliseconds);
    return static_cast<int>(engine.takeCalls().filter("engine_get_waveform").size());
  }

  FakeEngine engine{FAKE_ENGINE};
  std::unique_ptr<SoundService> service;
  QQuickView view;
};

}  // namespace

// SetUp emptied the log, so the first call seen is a waveform read. Waiting for eight calls gives
// at least four waveform/level pairs.
TEST_F(VisualizersTest, SoundVisualizerReadsTheWaveformThenTheLevelOnEveryFrame) {
  Recorded recorded = recordingList({"a"});
  SoundVisualizer visualizer;
  visualizer.setService(service->feed());
  visualizer.setSchemes(recorded.list.get());
  visualizer.setSize(QSizeF(320, 240));
  visualizer.setParentItem(view.contentItem());
  QStringList calls;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    calls += engine.takeCalls();
    return calls.size() >= 8;
  }));
  for (qsizetype i = 0; i + 1 < calls.size(); i += 2) {
    EXPECT_EQ(calls[i], "engine_get_waveform 256");
    EXPECT_EQ(calls[i + 1], "engine_get_level");
  }
  // The first frame has nothing polled yet and starts near zero time; later
  // ones carry the poll and a later time.
  RecordingScheme& scheme = *recorded.schemes[0];
  // The first frame is painted before any poll: no samples, level 0. The last carries 256 samples
  // and the fake engine's 0.25 level.
  ASSERT_TRUE(QTest::qWaitFor([&] { return scheme.frames.size() >= 3; }));
  EXPECT_EQ(scheme.frames.front().samples, 0);
  EXPECT_EQ(scheme.frames.front().level, 0.0);
  EXPECT_LT(scheme.frames.front().time, 1.0);
  EXPECT_EQ(scheme.frames.front().size, QSizeF(320, 240));
  EXPECT_EQ(scheme.frames.back().samples, 256);
  EXPECT_EQ(scheme.frames.back().level, 0.25);
  EXPECT_GT(scheme.frames.back().time, scheme.frames.front().time);
  EXPECT_EQ(scheme.resets, 0) << "the first scheme is not reset";
}

// Two lists hold schemes with the same ids, to show that a reset follows the scheme object, not
// its id.
TEST_F(VisualizersTest, SoundVisualizerResetsANewlySelectedSchemeOnce) {
  Recorded recorded = recordingList({"a", "b", "c"});
  Recorded rebuilt = recordingList({"a", "b", "c"});
  RecordingScheme& a = *recorded.schemes[0];
  RecordingScheme& b = *recorded.schemes[1];
  SoundVisualizer visualizer;
  visualizer.setService(service->feed());
  visualizer.setSchemes(recorded.list.get());
  visualizer.setSize(QSizeF(100, 100));
  visualizer.setParentItem(view.contentItem());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !a.frames.empty(); }));

  // Selecting b resets it immediately, before its first frame.
  visualizer.setSchemeIndex(1);
  EXPECT_EQ(b.resets, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !b.frames.empty(); }));
  // Rebuilding with the same scheme never resets it, not even from another
  // list holding a scheme of the same id.
  visualizer.setPlaying(true);
  visualizer.setPlaying(false);
  visualizer.setSchemeIndex(1);
  visualizer.setSchemes(rebuilt.list.get());
  visualizer.setSchemes(recorded.list.get());
  EXPECT_EQ(b.resets, 1);
  EXPECT_EQ(rebuilt.schemes[1]->resets, 0);
  // The first scheme is reset when it is selected again; the one left is not.
  visualizer.setSchemeIndex(0);
  EXPECT_EQ(a.resets, 1);
  EXPECT_EQ(b.resets, 1);
  // Waits for a frame of a later than b's last, showing the clock was not restarted by the switch.
  const double before = b.frames.back().time;
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return a.frames.size() >= 2 && a.frames.back().time > before; }));
  // Time keeps running across the changes.
  for (size_t i = 1; i < a.frames.size(); ++i) EXPECT_GE(a.frames[i].time, a.frames[i - 1].time);
  EXPECT_GT(a.frames.back().time, a.frames.front().time);
}

// With no engine loaded the feed has no samples and zero level, yet frames keep arriving with
// rising time.
TEST_F(VisualizersTest, SoundVisualizerKeepsAnimatingWithoutAnEngine) {
  SoundService missing(QStringList{"/nonexistent/libtonalith.so"});
  ASSERT_FALSE(missing.ready());
  Recorded recorded = recordingList({"a"});
  SoundVisualizer visualizer;
  visualizer.setService(missing.feed());
  visualizer.setSchemes(recorded.list.get());
  visualizer.setSize(QSizeF(50, 50));
  visualizer.setParentItem(view.contentItem());
  RecordingScheme& scheme = *recorded.schemes[0];
  ASSERT_TRUE(QTest::qWaitFor([&] { return scheme.frames.size() >= 4; }));
  EXPECT_EQ(scheme.frames.back().samples, 0);
  EXPECT_EQ(scheme.frames.back().level, 0.0);
  EXPECT_GT(scheme.frames.back().time, scheme.frames.front().time);
}

// Both items poll while in the window. Detached, they stop: the strip's timer halts and no reads
// occur over 150 ms.
TEST_F(VisualizersTest, RemovedVisualizersStopPolling) {
  Recorded recorded = recordingList({"a"});
  auto visualizer = std::make_unique<SoundVisualizer>();
  visualizer->setService(service->feed());
  visualizer->setSchemes(recorded.list.get());
  visualizer->setSize(QSizeF(50, 50));
  visualizer->setParentItem(view.contentItem());
  auto strip = std::make_unique<WaveformVisualizer>();
  strip->setService(service->feed());
  strip->setPlaying(true);
  strip->setSize(QSizeF(50, 50));
  strip->setParentItem(view.contentItem());
  ASSERT_TRUE(waitForWaveformReads(6));

  visualizer->setParentItem(nullptr);
  strip->setParentItem(nullptr);
  EXPECT_FALSE(strip->ticking());
  EXPECT_EQ(waveformReadsDuring(150), 0);

  // Back in a window they poll again; destroyed they stop for good.
  visualizer->setParentItem(view.contentItem());
  ASSERT_TRUE(waitForWaveformReads(2));
  // Destroying both items must leave no timer polling the service.
  visualizer.reset();
  strip.reset();
  EXPECT_EQ(waveformReadsDuring(150), 0);
}

// A strip in the window does not tick until playing is set.
TEST_F(VisualizersTest, StripPollsOnlyTheWaveformAndOnlyWhilePlaying) {
  WaveformVisualizer strip;
  strip.setService(service->feed());
  strip.setSize(QSizeF(320, 200));
  strip.setParentItem(view.contentItem());
  EXPECT_FALSE(strip.ticking());
  EXPECT_EQ(waveformReadsDuring(100), 0);

  strip.setPlaying(true);
  EXPECT_TRUE(strip.ticking());
  ASSERT_TRUE(waitForWaveformReads(3));
  // Clears the log first, so the 50 ms window shows only strip polls, which never read the level.
  engine.takeCalls();
  QTest::qWait(50);
  EXPECT_TRUE(engine.takeCalls().filter("engine_get_level").isEmpty());

  strip.setPlaying(false);
  EXPECT_FALSE(strip.ticking());
  EXPECT_EQ(waveformReadsDuring(100), 0);
  strip.setPlaying(true);
  EXPECT_TRUE(waitForWaveformReads(2)) << "resuming polls again";
}

// Paused, the last wave stays on screen dimmed; a new colour alone does not
// repaint, a change of the playing flag does.
TEST_F(VisualizersTest, StripKeepsTheLastWaveDimmedWhilePaused) {
  // Cyan is 0x00BCD4 at full alpha, and the later expectations are derived from it.
  WaveformVisualizer strip;
  strip.setService(service->feed());
  strip.setColor(QColor::fromRgba(0xFF00BCD4));
  strip.setSize(QSizeF(320, 200));
  strip.setParentItem(view.contentItem());
  // The fake engine's waveform rises from 0 to 255/256: at x = 160 it lies
  // near y = 100 − 0.5·80 = 60, well away from the centre line.
  const auto strongestAt = [this](int x) {
    // Scans rows 0 to 89 only, so the centre line at row 100 of the 200-pixel strip never counts.
    const QImage image = view.grabWindow();
    QRgb best = qRgb(0, 0, 0);
    const auto brightness = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
    for (int y = 0; y < 90; ++y)
      if (brightness(image.pixel(x, y)) > brightness(best)) best = image.pixel(x, y);
    return best;
  };
  // Over the black window, give or take the renderer's rounding.
  const auto expectColour = [](QRgb actual, int red, int green, int blue) {
    EXPECT_NEAR(qRed(actual), red, 1);
    EXPECT_NEAR(qGreen(actual), green, 1);
    EXPECT_NEAR(qBlue(actual), blue, 1);
  };
  // Before the first poll nothing above row 90 is lit, only black.
  EXPECT_EQ(strongestAt(160), qRgb(0, 0, 0)) << "no wave before the first poll";
  strip.setPlaying(true);
  ASSERT_TRUE(waitForWaveformReads(2));
  QTest::qWait(30);
  expectColour(strongestAt(160), 0x00, 0xBC, 0xD4);
  strip.setPlaying(false);
  QTest::qWait(30);
  // Cyan at alpha 77 over black.
  expectColour(strongestAt(160), 0, 57, 64);
  // A colour change alone does not repaint, so the dimmed cyan stays.
  strip.setColor(Qt::red);
  QTest::qWait(30);
  expectColour(strongestAt(160), 0, 57, 64);
  // Toggling playing forces a repaint, which picks up red at alpha 77: 255·77/255 = 77.
  strip.setPlaying(true);
  strip.setPlaying(false);
  QTest::qWait(30);
  expectColour(strongestAt(160), 77, 0, 0);
}

// The MouseArea sits beneath both visualizers. Clicks over them (160,120) and beside them (10,10)
// both reach it, so neither visualizer accepts the press.
TEST_F(VisualizersTest, VisualizersTakeNoPointerInput) {
  QQmlEngine qml;
  QQmlComponent component(&qml);
  component.setData(R"(
    import QtQuick
    import Murmel.Visualizers
    Item {
      width: 320; height: 240
      property int clicks: 0
      MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
      VisualSchemeList { id: list }
      SoundVisualizer { anchors.fill: parent; schemes: list; schemeIndex: 1 }
      WaveformVisualizer { anchors.left: parent.left; anchors.right: parent.right; y: 80 }
    })",
                    QUrl("qrc:/test.qml"));
  std::unique_ptr<QObject> root(component.create());
  ASSERT_NE(root, nullptr) << component.errorString().toStdString();
  auto* item = qobject_cast<QQuickItem*>(root.get());
  item->setParentItem(view.contentItem());
  auto* strip = item->findChild<WaveformVisualizer*>();
  ASSERT_NE(strip, nullptr);
  // Width follows the anchors; with no height set, the strip is expected to be 200 high.
  EXPECT_EQ(strip->height(), 200.0);
  EXPECT_EQ(strip->width(), 320.0);
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(160, 120));
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(item->property("clicks").toInt(), 2);
  auto* list = item->findChild<VisualSchemeList*>();
  ASSERT_NE(list, nullptr);
  // A list with no schemes given holds six built-in ids in this order.
  EXPECT_EQ(list->ids(),
            (QStringList{"aurora", "nebula", "particles", "ripples", "starfall", "rays"}));
  EXPECT_EQ(list->count(), 6);
}
