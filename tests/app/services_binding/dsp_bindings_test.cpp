/*
 * Checks how DspBindings picks a library from a list of paths, which exports it requires, and how
 * each call converts its arguments and results, using the fake engine libraries built from
 * fake_engine.cpp. A FakeEngine opened on the same path reaches the same loaded library as the
 * binding. Each test sets the fake's answers, calls the binding, and compares the call log the
 * fake recorded. The fake prints floats with %.9g, so the log shows the exact single-precision
 * value the binding passed on.
 */
#include "app/src/services/dsp_bindings.h"

#include "fake_engine.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

class DspBindingsOnFake : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the fake's reset runs before the binding opens the
  // library.
  FakeEngine fake{FAKE_ENGINE};
  DspBindings bindings{QStringList{FAKE_ENGINE}};
};

TEST(DspBindingsSearch, DefaultPlacesInOrder) {
  const QStringList paths = DspBindings::defaultLibraryPaths();
  // The search order is an absolute path ending in /../lib/libtonalith.so, then the path fixed at
  // build time, then the bare name left to the system loader's search, then /usr/local/lib.
  ASSERT_EQ(paths.size(), 4);
  EXPECT_TRUE(paths[0].endsWith("/../lib/libtonalith.so")) << paths[0].toStdString();
  EXPECT_TRUE(paths[0].startsWith("/"));
  EXPECT_EQ(paths[1], QStringLiteral(TONALITH_LIBRARY));
  EXPECT_EQ(paths[2], "libtonalith.so");
  EXPECT_EQ(paths[3], "/usr/local/lib/libtonalith.so");
}

TEST(DspBindingsSearch, FirstPlaceThatOpensWins) {
  FakeEngine fake(FAKE_ENGINE);
  // The missing first path is passed over and the search stops at FAKE_ENGINE. hasFlac being true
  // shows that the library without free_bytes, listed last, was not the one bound.
  DspBindings bindings(
      QStringList{"/nonexistent/libtonalith.so", FAKE_ENGINE, FAKE_ENGINE_NO_FREE_BYTES});
  EXPECT_EQ(bindings.libraryPath(), FAKE_ENGINE);
  EXPECT_TRUE(bindings.hasFlac());
}

TEST(DspBindingsSearch, NothingOpensThrowsTheMessage) {
  try {
    DspBindings bindings(QStringList{"/nonexistent/a.so", "/nonexistent/b.so"});
    FAIL() << "bound a library that does not exist";
  } catch (const std::runtime_error& error) {
    // When no path opens, the exception carries this fixed message, not the loader's own error.
    EXPECT_STREQ(error.what(), "无法加载 libtonalith.so");
  }
}

TEST(DspBindingsSearch, MissingRequiredExportFailsAndUnloads) {
  try {
    // This build of the fake lacks engine_reset, so binding must fail even though the library
    // itself opens.
    DspBindings bindings(QStringList{FAKE_ENGINE_NO_RESET});
    FAIL() << "bound a library without engine_reset";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("engine_reset"), std::string::npos) << error.what();
  }
  // A binding that failed keeps nothing open.
  void* stillLoaded = dlopen(FAKE_ENGINE_NO_RESET, RTLD_NOW | RTLD_NOLOAD);
  // RTLD_NOLOAD yields a handle only for a library already loaded, and nothing else here opened
  // this one. A null result therefore shows that the failed binding closed it; a non-null one adds
  // a reference that the next line drops.
  EXPECT_EQ(stillLoaded, nullptr);
  if (stillLoaded != nullptr) dlclose(stillLoaded);
}

TEST(DspBindingsSearch, BoundLibraryStaysLoadedAfterTheBinding) {
  { DspBindings bindings(QStringList{FAKE_ENGINE_NO_FREE_BYTES}); }
  // Live output may still run engine code: it must never be unmapped.
  void* stillLoaded = dlopen(FAKE_ENGINE_NO_FREE_BYTES, RTLD_NOW | RTLD_NOLOAD);
  // Finding the library after the binding's scope ended shows the binding never closes a library
  // it bound.
  EXPECT_NE(stillLoaded, nullptr);
  if (stillLoaded != nullptr) dlclose(stillLoaded);
}

TEST(DspBindingsSearch, HalfAFlacPairIsNone) {
  FakeEngine fake(FAKE_ENGINE_NO_FREE_BYTES);
  DspBindings bindings(QStringList{FAKE_ENGINE_NO_FREE_BYTES});
  EXPECT_FALSE(bindings.hasFlac());
  fake.takeCalls();
  // engine_render_flac counts only together with free_bytes, so with one missing renderFlac gives
  // nothing and never calls into the library.
  EXPECT_FALSE(bindings.renderFlac(1.0).has_value());
  EXPECT_TRUE(fake.calls().isEmpty()) << fake.calls().join("; ").toStdString();
}

TEST_F(DspBindingsOnFake, DirectCallsPassArgumentsAtNativeWidth) {
  fake.setInitResult(1);
  fake.setStatus(-2);
  EXPECT_EQ(bindings.engineInit(), 1);
  // 0xFFFFFFFF arrives as 4294967295, so the seed reaches the engine's uint64 unchanged. 0.3
  // arrives as 0.300000012, its float rounding.
  EXPECT_EQ(bindings.engineGenerateRandom(0xFFFFFFFFull, 4, 1), -2);
  EXPECT_EQ(bindings.engineMutate(7, 0.3), -2);
  bindings.engineReset();
  // The fake's play and pause return 0 whatever setStatus was given.
  EXPECT_EQ(bindings.enginePlay(), 0);
  EXPECT_EQ(bindings.enginePause(), 0);
  EXPECT_EQ(fake.calls(), (QStringList{"engine_init", "engine_generate_random 4294967295 4 1",
                                       "engine_mutate 7 0.300000012", "engine_reset", "engine_play",
                                       "engine_pause"}));
}

TEST_F(DspBindingsOnFake, RenderAsksForTwiceTheCeiledFrames) {
  struct Case {
    double seconds;
    const char* call;
    qsizetype length;
  };
  // Each count is seconds times 48000 frames, rounded up, times two samples. So 10 s gives 960000,
  // 0.0001 s gives 4.8 frames ceiled to 5 and so 10, and 1/48000 s gives 2. The fake fills to
  // capacity, so the list length equals the capacity passed.
  const Case cases[] = {
      {10.0, "engine_render 10 960000", 960000},
      {1.0, "engine_render 1 96000", 96000},
      {0.0001, "engine_render 9.99999975e-05 10", 10},  // 4.8 frames: 5
      {1.0 / 48000.0, "engine_render 2.08333331e-05 2", 2},
  };
  for (const Case& c : cases) {
    const QList<float> samples = bindings.render(c.seconds);
    EXPECT_EQ(fake.takeCalls(), QStringList{c.call}) << c.seconds;
    EXPECT_EQ(samples.size(), c.length) << c.seconds;
  }
}

TEST_F(DspBindingsOnFake, RenderKeepsWhatTheEngineWrote) {
  // The fake writes 95990 samples into a 96000-sample buffer, and the list is cut to those.
  fake.setRenderResult(95990);
  const QList<float> samples = bindings.render(1.0);
  ASSERT_EQ(samples.size(), 95990);
  EXPECT_FLOAT_EQ(samples[0], 0.5f);
  EXPECT_FLOAT_EQ(samples[1], -0.499f);
  // Sample 95989 is odd, so it is -0.5, plus 95989 % 100 = 89 thousandths.
  EXPECT_FLOAT_EQ(samples[95989], -0.5f + 0.089f);

  // A count of zero or a negative status gives an empty list.
  for (int failure : {0, -1, -2}) {
    fake.setRenderResult(failure);
    EXPECT_TRUE(bindings.render(1.0).isEmpty()) << failure;
  }
}

TEST_F(DspBindingsOnFake, RenderOfNoLengthCallsNothing) {
  // No length, or one whose capacity does not fit the engine's uint32.
  for (double seconds : {0.0, -1.0, std::nan(""), 1e6, HUGE_VAL})
    EXPECT_TRUE(bindings.render(seconds).isEmpty()) << seconds;
  // None of these reaches the engine. Zero, negative and NaN give no length, 1e6 s would need
  // 96,000,000,000 samples, and infinity more, both past a uint32 capacity.
  EXPECT_TRUE(fake.calls().isEmpty()) << fake.calls().join("; ").toStdString();
}

TEST_F(DspBindingsOnFake, RenderFlacCopiesAndGivesTheBufferBack) {
  // Status 0 and 5000 bytes, where the fake sets byte i to i*7+1.
  fake.setFlac(0, 5000);
  const auto flac = bindings.renderFlac(2.5);
  ASSERT_TRUE(flac.has_value());
  ASSERT_EQ(flac->size(), 5000);
  for (int i = 0; i < 5000; ++i)
    ASSERT_EQ(static_cast<unsigned char>(flac->at(i)), static_cast<unsigned char>(i * 7 + 1)) << i;
  // free_bytes logs "ok" only for the same pointer and length it handed out. The bytes checked
  // above were read after that free, so the result is a copy.
  EXPECT_EQ(fake.calls(), (QStringList{"engine_render_flac 2.5", "free_bytes 5000 ok"}));
}

TEST_F(DspBindingsOnFake, FailedFlacGivesNothingBack) {
  for (int failure : {-2, -3, -4, -5}) {
    // On a nonzero status the fake leaves the out-parameters untouched, and nothing may be handed
    // to free_bytes.
    fake.setFlac(failure, 100);
    EXPECT_FALSE(bindings.renderFlac(1.0).has_value()) << failure;
    EXPECT_EQ(fake.takeCalls(), QStringList{"engine_render_flac 1"}) << failure;
  }
}

TEST_F(DspBindingsOnFake, ExportReadsUtf8AndFreesTheStringOnce) {
  // A non-ASCII character checks that the returned char* is decoded as UTF-8.
  fake.setExport("{\"name\": \"Klang ✓\"}");
  EXPECT_EQ(bindings.exportGraph(),
            std::optional<QString>(QString::fromUtf8("{\"name\": \"Klang ✓\"}")));
  // free_string logs "ok" only for the pointer the fake handed out; the log shows it was called
  // once.
  EXPECT_EQ(fake.takeCalls(), (QStringList{"engine_export_graph", "free_string ok"}));

  fake.setExport(nullptr);
  // A null string gives no value, and nothing is freed.
  EXPECT_FALSE(bindings.exportGraph().has_value());
  EXPECT_EQ(fake.takeCalls(), QStringList{"engine_export_graph"});
}

TEST_F(DspBindingsOnFake, TextArgumentsGoAsUtf8AndStatusPassesThrough) {
  fake.setStatus(-3);
  // Non-ASCII text arrives UTF-8 encoded, printed byte for byte by %s, and the engine's status
  // comes back unchanged.
  EXPECT_EQ(bindings.loadGraph(QString::fromUtf8("{\"名\": 1}")), -3);
  fake.setStatus(0);
  EXPECT_EQ(bindings.setGlobalParam("master_volume", 0.1), 0);
  EXPECT_EQ(bindings.setGlobalParam(QString::fromUtf8("grüße"), 1e10), 0);
  EXPECT_EQ(fake.calls(), (QStringList{QString::fromUtf8("engine_load_graph_json {\"名\": 1}"),
                                       "engine_set_global_param master_volume 0.100000001",
                                       QString::fromUtf8("engine_set_global_param grüße 1e+10")}));
}

// A double beyond the single-precision range stays finite, for the engine to
// clamp, rather than turning into an infinity the engine refuses.
TEST_F(DspBindingsOnFake, GlobalValueBeyondFloatRangeStaysFinite) {
  // 1e300 arrives as 3.40282347e+38, the largest finite float, and -1e300 arrives as its negative.
  bindings.setGlobalParam("master_pitch", 1e300);
  bindings.setGlobalParam("master_pitch", -1e300);
  EXPECT_EQ(fake.takeCalls(),
            (QStringList{"engine_set_global_param master_pitch 3.40282347e+38",
                         "engine_set_global_param master_pitch -3.40282347e+38"}));
}

TEST_F(DspBindingsOnFake, WaveformHasAtMost256Points) {
  const QList<float> full = bindings.getWaveform();
  ASSERT_EQ(full.size(), 256);
  // The fake writes i/256 to point i, so the last of 256 points is 255/256.
  EXPECT_FLOAT_EQ(full[255], 255.0f / 256.0f);
  EXPECT_EQ(fake.takeCalls(), QStringList{"engine_get_waveform 256"});

  fake.setWaveformResult(10);
  // A smaller count shortens the list, and a negative status empties it.
  EXPECT_EQ(bindings.getWaveform().size(), 10);
  fake.setWaveformResult(-2);
  EXPECT_TRUE(bindings.getWaveform().isEmpty());
}

TEST_F(DspBindingsOnFake, LevelWidensTheFloat) {
  fake.setLevel(0.1f);
  // 0.1f widened to double differs from 0.1, so equality shows the float is widened with no other
  // rounding.
  EXPECT_EQ(bindings.getLevel(), static_cast<double>(0.1f));
}

}  // namespace
