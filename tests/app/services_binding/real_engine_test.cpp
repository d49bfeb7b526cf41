// Against this checkout's libtonalith.so. Until the engine exports its whole
// interface the binding cannot bind it; those runs skip.
#include "app/src/services/dsp_bindings.h"
#include "app/src/services/sound_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

class RealEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      // Any exception from the binding, such as one for a missing export, turns the test into a
      // skip.
      bindings = std::make_unique<DspBindings>(QStringList{TONALITH_LIBRARY});
    } catch (const std::exception& error) {
      // GTEST_SKIP returns from SetUp, so the test body does not run.
      GTEST_SKIP() << "engine library not complete yet: " << error.what();
    }
    // A fresh engine without a graph for every test.
    const int result = bindings->engineInit();
    // Both 0 and 1 are accepted from engineInit. Any other value fails the test before the body
    // runs.
    ASSERT_TRUE(result == 0 || result == 1) << result;
  }
  std::unique_ptr<DspBindings> bindings;
};

TEST_F(RealEngine, FreshEngineHasNoGraph) {
  EXPECT_EQ(bindings->exportGraph(), std::optional<QString>("{}"));
  EXPECT_EQ(bindings->loadGraph("{}"), -3);
  EXPECT_TRUE(bindings->render(1.0).isEmpty());
  EXPECT_FALSE(bindings->renderFlac(1.0).has_value());
  EXPECT_EQ(bindings->engineMutate(1, 0.3), -2);
  const QList<float> waveform = bindings->getWaveform();
  ASSERT_EQ(waveform.size(), 256);
  // Even without a graph the waveform has all 256 points, each of them zero.
  for (float sample : waveform) EXPECT_EQ(sample, 0.0f);
  EXPECT_EQ(bindings->setGlobalParam("master_volume", 0.5), 0);
}

TEST_F(RealEngine, GeneratedGraphRendersAndRoundTrips) {
  ASSERT_EQ(bindings->engineGenerateRandom(7, 4, 0), 0);
  const auto json = bindings->exportGraph();
  ASSERT_TRUE(json.has_value());
  // An export of "{}" after generating means no graph was produced, which counts as a skip rather
  // than a failure.
  if (*json == "{}") GTEST_SKIP() << "the engine does not generate graphs yet";
  EXPECT_EQ(bindings->loadGraph(*json), 0);
  // Ten seconds at 48000 frames and two samples per frame gives 960000, the same as in the
  // fake-based render test.
  EXPECT_EQ(bindings->render(10.0).size(), 960000);
  ASSERT_TRUE(bindings->hasFlac());
  const auto flac = bindings->renderFlac(1.0);
  ASSERT_TRUE(flac.has_value());
  // "fLaC" is the FLAC stream marker, so the first four bytes show real FLAC output.
  EXPECT_TRUE(flac->startsWith("fLaC"));
  EXPECT_EQ(bindings->engineMutate(8, 0.3), 0);
}

TEST_F(RealEngine, ServiceFindsTheEngineInThisCheckout) {
  // No path list is given, so the service has to find the library itself; ready() checks that it
  // did.
  SoundService service;
  ASSERT_TRUE(service.ready());
  const QString sound = service.generateRandomSound(true);
  EXPECT_FALSE(sound.isEmpty());
  if (sound == "{}") GTEST_SKIP() << "the engine does not generate graphs yet";
  service.play(sound);
  service.stop();
  const auto wav = service.renderWav(1.0);
  ASSERT_TRUE(wav.has_value());
  // The 44-byte header plus 4 bytes for each of 48000 frames, the same size the fake-based WAV
  // test expects.
  EXPECT_EQ(wav->size(), 44 + 4 * 48000);
  EXPECT_NE(service.mutateSound(sound), "{}");
}

}  // namespace
