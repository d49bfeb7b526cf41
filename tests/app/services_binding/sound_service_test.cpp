/*
 * Runs SoundService against four kinds of library path: one that never opens, the full fake
 * engine, and fake builds lacking engine_reset or free_bytes. A FakeEngine on the same path sets
 * the engine's answers and reads back the calls it received. DebugLog captures the messages the
 * service writes while it is constructed. The fixtures build the service in their constructor
 * bodies, after the fake is configured and the log is installed.
 */
#include "app/src/services/sound_service.h"

#include "fake_engine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Collects the debug lines written while it lives.
class DebugLog {
 public:
  // qInstallMessageHandler returns the handler it replaces, which the destructor puts back.
  DebugLog() { _previous = qInstallMessageHandler(&DebugLog::handle); }
  ~DebugLog() { qInstallMessageHandler(_previous); }
  // The handler is a plain function with no object, so lines go into a static list that callers
  // clear before each use.
  static QStringList& lines() {
    static QStringList collected;
    return collected;
  }

 private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    lines() << message;
  }
  QtMessageHandler _previous = nullptr;
};

// The placeholder's seed, checking the rest of the text on the way.
qint64 placeholderSeed(const QString& text, const QString& tail) {
  // Matches {"seed": N followed by ", ..." and a closing brace. Group 1 holds the digits and group
  // 2 the rest, which must equal tail exactly.
  static const QRegularExpression form("^\\{\"seed\": (\\d+)(, .*)\\}$");
  const auto match = form.match(text);
  EXPECT_TRUE(match.hasMatch()) << text.toStdString();
  EXPECT_EQ(match.captured(2), tail) << text.toStdString();
  // On a mismatch the expectations above fail, and this returns 0.
  return match.captured(1).toLongLong();
}

QString seedOf(const QString& call) {
  // Takes the second space-separated field, so "engine_generate_random 123 4 1" gives "123".
  return call.section(' ', 1, 1);
}

class SoundServiceWithoutEngine : public ::testing::Test {
 protected:
  SoundServiceWithoutEngine() {
    DebugLog::lines().clear();
    // The log is installed only while the service is constructed, so startupLines holds exactly
    // what the constructor wrote.
    DebugLog log;
    service = std::make_unique<SoundService>(QStringList{"/nonexistent/libtonalith.so"});
    startupLines = DebugLog::lines();
  }
  std::unique_ptr<SoundService> service;
  QStringList startupLines;
};

class SoundServiceOnFake : public ::testing::Test {
 protected:
  SoundServiceOnFake() {
    // This must come before the service is built, because its engine_init call returns this value.
    fake.setInitResult(1);
    DebugLog::lines().clear();
    DebugLog log;
    service = std::make_unique<SoundService>(QStringList{FAKE_ENGINE});
    startupLines = DebugLog::lines();
  }
  FakeEngine fake{FAKE_ENGINE};
  std::unique_ptr<SoundService> service;
  QStringList startupLines;
};

TEST_F(SoundServiceWithoutEngine, LogsTheFailureAndAnswersWithPlaceholders) {
  // The load failure is written once, as this fixed line carrying the binding's message.
  EXPECT_EQ(startupLines,
            QStringList{QString::fromUtf8("DSP 引擎加载失败: 无法加载 libtonalith.so")});
  EXPECT_FALSE(service->ready());

  std::set<qint64> seeds;
  for (int i = 0; i < 8; ++i) {
    // Alternating true and false covers both modes. Every placeholder carries "mock": true after
    // its seed.
    const qint64 seed =
        placeholderSeed(service->generateRandomSound(i % 2 == 0), ", \"mock\": true");
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, qint64(1) << 32);
    seeds.insert(seed);
  }
  const qint64 mutated =
      placeholderSeed(service->mutateSound("{\"seed\": 1}"), ", \"mock\": true, \"mutated\": true");
  EXPECT_LT(mutated, qint64(1) << 32);
  seeds.insert(mutated);
  // Nine seeds from one service must not all be equal.
  EXPECT_GT(seeds.size(), 1u) << "seeds are not drawn afresh";

  // Without an engine, play and stop have no visible effect and every query returns nothing,
  // false, zero or an empty list.
  service->play("{}");
  service->stop();
  EXPECT_FALSE(service->renderWav(1.0).has_value());
  EXPECT_FALSE(service->renderFlac(1.0).has_value());
  EXPECT_FALSE(service->flacSupported());
  EXPECT_EQ(service->getLevel(), 0.0);
  EXPECT_TRUE(service->getWaveform().isEmpty());
}

TEST(SoundServiceSeeds, DifferFromRunToRun) {
  SoundService first(QStringList{"/nonexistent/libtonalith.so"});
  SoundService second(QStringList{"/nonexistent/libtonalith.so"});
  QStringList a, b;
  for (int i = 0; i < 4; ++i) {
    a << first.generateRandomSound(false);
    b << second.generateRandomSound(false);
  }
  // Two services built alike must not draw the same four seeds.
  EXPECT_NE(a, b) << "an unseeded generator repeats its sequence";
}

TEST_F(SoundServiceWithoutEngine, GlobalParamsAreStoredWhileNotReady) {
  service->setGlobalParam("master_volume", 0.25);
  service->setGlobalParam("extra", 3.0);
  GlobalValues expected = SoundService::defaultParams();
  // Index 6 is master_volume in the default order. A name outside the defaults is appended after
  // the seven.
  expected[6].second = 0.25;
  expected.append({"extra", 3.0});
  EXPECT_EQ(service->globalParams(), expected);
}

// The screens connect to the service; its parts' signals reach them.
TEST_F(SoundServiceWithoutEngine, SignalsOneChangedControlOrAllReplaced) {
  QList<int> changed;
  int replaced = 0;
  // globalValueChanged carries the control's id as an int.
  QObject::connect(service.get(), &SoundService::globalValueChanged,
                   [&](int id) { changed << id; });
  QObject::connect(service.get(), &SoundService::globalValuesReplaced, [&] { ++replaced; });
  service->setGlobalParam("master_drive", 2.0);
  service->setGlobalParam("extra", 1.0);         // not one of the controls
  service->setGlobalParam("master_drive", NAN);  // refused
  service->setGlobalParam(tonalith::GlobalId::Rhythm, 0.5);
  // Only the two accepted changes to known controls are signalled, whether they were set by name
  // or by GlobalId.
  EXPECT_EQ(changed, (QList<int>{static_cast<int>(tonalith::GlobalId::Drive),
                                 static_cast<int>(tonalith::GlobalId::Rhythm)}));
  EXPECT_EQ(replaced, 0);
  service->applyGlobalParams({});
  // applyGlobalParams emits one globalValuesReplaced and no per-control signals.
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(changed.size(), 2);
}

TEST(SoundServiceMissingExport, StaysNotReadyAndCallsNothing) {
  // Holding the library open here lets its log be read after the service's own load has failed.
  FakeEngine fake(FAKE_ENGINE_NO_RESET);
  DebugLog::lines().clear();
  DebugLog log;
  SoundService service(QStringList{FAKE_ENGINE_NO_RESET});
  ASSERT_EQ(DebugLog::lines().size(), 1);
  EXPECT_TRUE(DebugLog::lines()[0].startsWith(QString::fromUtf8("DSP 引擎加载失败: ")));
  // The single startup line carries the prefix and names the missing export.
  EXPECT_TRUE(DebugLog::lines()[0].contains("engine_reset")) << DebugLog::lines()[0].toStdString();
  EXPECT_FALSE(service.ready());

  service.setGlobalParam("master_pitch", 2.0);
  service.applyGlobalParams({});
  service.play("{}");
  service.generateRandomSound(true);
  // None of these calls may reach the library, even though it opened.
  EXPECT_TRUE(fake.calls().isEmpty()) << fake.calls().join("; ").toStdString();
}

TEST_F(SoundServiceOnFake, InitialisesOnceAndLogsTheResult) {
  EXPECT_TRUE(service->ready());
  // The value engine_init returned, 1 here, appears in the startup line.
  EXPECT_EQ(startupLines, QStringList{QString::fromUtf8("DSP 引擎初始化成功 (result=1)")});
  // No global parameter goes out at start-up.
  EXPECT_EQ(fake.calls(), QStringList{"engine_init"});
  // The defaults are stored from the start without being sent.
  EXPECT_EQ(service->globalParams(), SoundService::defaultParams());
}

TEST_F(SoundServiceOnFake, GenerateAsksForFourVoicesInTheMode) {
  fake.takeCalls();
  fake.setExport("{\"generated\": 1}");
  EXPECT_EQ(service->generateRandomSound(true), "{\"generated\": 1}");
  const QStringList open = fake.takeCalls();
  EXPECT_EQ(service->generateRandomSound(false), "{\"generated\": 1}");
  const QStringList loop = fake.takeCalls();

  // Each generation makes three calls: generate with a seed, 4 voices, and 1 for true or 0 for
  // false, then export, then free of the string.
  ASSERT_EQ(open.size(), 3);
  EXPECT_TRUE(open[0].startsWith("engine_generate_random ") && open[0].endsWith(" 4 1"))
      << open[0].toStdString();
  EXPECT_EQ(open.mid(1), (QStringList{"engine_export_graph", "free_string ok"}));
  ASSERT_EQ(loop.size(), 3);
  EXPECT_TRUE(loop[0].endsWith(" 4 0")) << loop[0].toStdString();
  // Both seeds must parse as unsigned numbers below 2^32.
  for (const QString& call : {open[0], loop[0]}) {
    bool ok = false;
    EXPECT_LT(seedOf(call).toULongLong(&ok), 1ull << 32);
    EXPECT_TRUE(ok);
  }

  fake.setExport(nullptr);
  EXPECT_EQ(service->generateRandomSound(false), "");
}

TEST_F(SoundServiceOnFake, MutateWorksOnTheEnginesGraph) {
  fake.takeCalls();
  fake.setStatus(-2);
  fake.setExport("{}");
  // The argument document is not loaded, and the first call is engine_mutate on the engine's
  // current graph. Its export is returned even though mutate reported -2.
  EXPECT_EQ(service->mutateSound("{\"mine\": 1}"), "{}");
  const QStringList calls = fake.takeCalls();
  ASSERT_EQ(calls.size(), 3);
  EXPECT_TRUE(calls[0].startsWith("engine_mutate ") && calls[0].endsWith(" 0.300000012"))
      << calls[0].toStdString();
  EXPECT_LT(seedOf(calls[0]).toULongLong(), 1ull << 32);

  fake.setExport(nullptr);
  // With no export, the caller's document comes back unchanged.
  EXPECT_EQ(service->mutateSound("{\"mine\": 1}"), "{\"mine\": 1}");
}

TEST_F(SoundServiceOnFake, PlayReloadsTheDocumentUnlessEmpty) {
  fake.takeCalls();
  service->play("");
  // An empty document skips the load; a non-empty one is loaded before play.
  EXPECT_EQ(fake.takeCalls(), QStringList{"engine_play"});
  service->play("{\"a\": 1}");
  EXPECT_EQ(fake.takeCalls(), (QStringList{"engine_load_graph_json {\"a\": 1}", "engine_play"}));
  service->stop();
  EXPECT_EQ(fake.takeCalls(), QStringList{"engine_pause"});
}

TEST_F(SoundServiceOnFake, ApplyOverlaysDefaultsAndSendsAllInOrder) {
  service->setGlobalParam("master_pitch", 2.0);
  fake.takeCalls();
  // The earlier master_pitch of 2 is not kept. The map is laid over the seven defaults, which are
  // sent in default order, and names outside the defaults follow.
  service->applyGlobalParams({{"not_global", 4.0}, {"master_volume", 0.5}});
  const QStringList expected{
      "engine_set_global_param master_pitch 1",
      "engine_set_global_param master_rhythm 1",
      "engine_set_global_param master_mod_depth 1",
      "engine_set_global_param master_filter_cutoff 1000",
      "engine_set_global_param master_feedback 0",
      "engine_set_global_param master_drive 1",
      "engine_set_global_param master_volume 0.5",
      "engine_set_global_param not_global 4",
  };
  EXPECT_EQ(fake.takeCalls(), expected);
  GlobalValues params = SoundService::defaultParams();
  params[6].second = 0.5;
  params.append({"not_global", 4.0});
  EXPECT_EQ(service->globalParams(), params);

  // An empty map is the reset: the seven defaults, sent again.
  service->applyGlobalParams({});
  EXPECT_EQ(service->globalParams(), SoundService::defaultParams());
  // Only the seven defaults go out again; not_global is gone.
  EXPECT_EQ(fake.takeCalls().size(), 7);
}

// This order is the order applyGlobalParams sends them in.
TEST(SoundServiceDefaults, TheSevenControlsInSendingOrder) {
  EXPECT_EQ(SoundService::defaultParams(), GlobalValues({{"master_pitch", 1.0},
                                                         {"master_rhythm", 1.0},
                                                         {"master_mod_depth", 1.0},
                                                         {"master_filter_cutoff", 1000.0},
                                                         {"master_feedback", 0.0},
                                                         {"master_drive", 1.0},
                                                         {"master_volume", 0.8}}));
}

// The snapshot file cannot hold a non-finite number: stored, it would make
// every later save fail.
TEST_F(SoundServiceOnFake, NonFiniteValuesAreNeitherKeptNorSent) {
  fake.takeCalls();
  // Each non-finite value is refused, for a known control and for a custom name alike.
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    service->setGlobalParam("master_volume", bad);
    service->setGlobalParam("custom", bad);
  }
  EXPECT_TRUE(fake.takeCalls().isEmpty());
  EXPECT_EQ(service->globalParams(), SoundService::defaultParams());

  service->applyGlobalParams(
      {{"master_volume", std::nan("")}, {"master_drive", 2.0}, {"custom", HUGE_VAL}});
  const QStringList calls = fake.takeCalls();
  // NaN for master_volume falls back to its default 0.8, sent as the float 0.800000012. HUGE_VAL
  // for custom is dropped, which leaves seven calls.
  ASSERT_EQ(calls.size(), 7);
  EXPECT_EQ(calls[5], "engine_set_global_param master_drive 2");
  EXPECT_EQ(calls[6], "engine_set_global_param master_volume 0.800000012");
  GlobalValues expected = SoundService::defaultParams();
  expected[5].second = 2.0;
  EXPECT_EQ(service->globalParams(), expected);
}

TEST_F(SoundServiceOnFake, SetKeepsThePlaceOfAKnownName) {
  fake.takeCalls();
  service->setGlobalParam("master_drive", 3.0);
  service->setGlobalParam("custom", 1.5);
  service->setGlobalParam("master_drive", 4.0);
  // With an engine present, each set is sent at once in call order, custom names included.
  EXPECT_EQ(fake.takeCalls(), (QStringList{"engine_set_global_param master_drive 3",
                                           "engine_set_global_param custom 1.5",
                                           "engine_set_global_param master_drive 4"}));
  const GlobalValues params = service->globalParams();
  ASSERT_EQ(params.size(), 8);
  // Setting master_drive again keeps it at index 5, and custom is appended at index 7.
  EXPECT_EQ(params[5], (QPair<QString, double>{"master_drive", 4.0}));
  EXPECT_EQ(params[7], (QPair<QString, double>{"custom", 1.5}));
}

TEST_F(SoundServiceOnFake, RenderWavEncodesOrGivesNothing) {
  const auto wav = service->renderWav(1.0);
  ASSERT_TRUE(wav.has_value());
  // The 44-byte header plus 4 × 48000 bytes for one second.
  EXPECT_EQ(wav->size(), 44 + 4 * 48000);
  EXPECT_EQ(wav->left(4), "RIFF");
  // The fake renders 0.5, -0.499, ...: the samples go through the encoder.
  EXPECT_EQ(wav->mid(44, 4), QByteArray::fromHex("004021c0"));

  fake.setRenderResult(-2);
  EXPECT_FALSE(service->renderWav(1.0).has_value());
}

TEST_F(SoundServiceOnFake, FlacFollowsTheBinding) {
  EXPECT_TRUE(service->flacSupported());
  fake.setFlac(0, 42);
  const auto flac = service->renderFlac(1.0);
  ASSERT_TRUE(flac.has_value());
  // The service passes on the fake's 42 bytes.
  EXPECT_EQ(flac->size(), 42);
  fake.setFlac(-4, 0);
  EXPECT_FALSE(service->renderFlac(1.0).has_value());

  FakeEngine halfFlac(FAKE_ENGINE_NO_FREE_BYTES);
  SoundService withoutFreeBytes(QStringList{FAKE_ENGINE_NO_FREE_BYTES});
  EXPECT_TRUE(withoutFreeBytes.ready());
  // The library loads without free_bytes, so the service is ready but reports no FLAC support.
  EXPECT_FALSE(withoutFreeBytes.flacSupported());
  EXPECT_FALSE(withoutFreeBytes.renderFlac(1.0).has_value());
}

TEST_F(SoundServiceOnFake, TapsForwardTheEngine) {
  fake.setLevel(0.75f);
  // 0.75f is exact in binary, so the widened double compares equal to 0.75.
  EXPECT_EQ(service->getLevel(), 0.75);
  EXPECT_EQ(service->getWaveform().size(), 256);
}

}  // namespace
