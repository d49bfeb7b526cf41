/*
 * Checks the master compressor and limiter sample by sample. The compressor takes its attack and
 * release coefficients from the sample rate, applies a fixed makeup gain, and compresses 3:1 once
 * its envelope is above threshold. The limiter follows peaks, scales them down to its threshold,
 * turns non-finite samples into silence and clamps its output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/graph/master_chain.h"

namespace tonalith {
namespace {

TEST(MasterCompressor, CoefficientsFollowTheSampleRate) {
  MasterCompressor c(48000.0f);
  // At 48 kHz, 240 samples is 5 ms and 3840 samples is 80 ms.
  EXPECT_FLOAT_EQ(c.attack_coef, std::exp(-1.0f / 240.0f));
  EXPECT_FLOAT_EQ(c.release_coef, std::exp(-1.0f / 3840.0f));
  EXPECT_EQ(c.envelope, 0.0f);
}

TEST(MasterCompressor, BelowThresholdAppliesOnlyMakeup) {
  MasterCompressor c(48000.0f);
  float samples[] = {0.1f, -0.05f, 0.08f};
  c.process(samples, 3);
  // The makeup gain is 2.5, so 0.1 becomes 0.25 and -0.05 becomes -0.125.
  EXPECT_FLOAT_EQ(samples[0], 0.25f);
  EXPECT_FLOAT_EQ(samples[1], -0.125f);
  EXPECT_FLOAT_EQ(samples[2], 0.2f);
}

TEST(MasterCompressor, ThreeToOneAboveThreshold) {
  MasterCompressor c(48000.0f);
  c.envelope = 0.4f;
  float x = 0.3f;  // below the envelope: the envelope only decays, to about 0.4
  c.process(&x, 1);
  EXPECT_NEAR(c.envelope, 0.4f * c.release_coef, 1e-7);
  // The total gain is the 2.5 makeup times about 0.630 of reduction, so 0.3 comes out near 0.4725.
  EXPECT_NEAR(x / 0.3f, 2.5f * 0.630f, 2e-3);
  EXPECT_NEAR(x, 1.575f * 0.3f, 1e-3);
}

TEST(MasterCompressor, EnvelopeAttacksTowardsLouderInput) {
  MasterCompressor c(48000.0f);
  float x = 1.0f;
  c.process(&x, 1);
  // This is one attack step from an envelope of 0 toward |x| = 1.
  EXPECT_FLOAT_EQ(c.envelope, 1.0f + c.attack_coef * (0.0f - 1.0f));
}

TEST(MasterLimiter, PassesQuietAndScalesLoudSamples) {
  MasterLimiter l(48000.0f);
  EXPECT_FLOAT_EQ(l.release_coef, std::exp(-1.0f / 4800.0f));
  float samples[] = {0.5f, 2.0f, -4.0f};
  l.process(samples, 3);
  EXPECT_EQ(samples[0], 0.5f);
  // The envelope jumps straight to each peak, so 2.0 × 0.89 / 2 and -4.0 × 0.89 / 4 both land on
  // the threshold magnitude.
  EXPECT_FLOAT_EQ(samples[1], 0.89f);
  EXPECT_FLOAT_EQ(samples[2], -0.89f);
  EXPECT_EQ(l.envelope, 4.0f);
}

TEST(MasterLimiter, NonFiniteSamplesBecomeSilenceAndResetTheEnvelope) {
  MasterLimiter l(48000.0f);
  float samples[] = {3.0f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity(), 0.5f};
  l.process(samples, 5);
  EXPECT_EQ(samples[1], 0.0f);
  EXPECT_EQ(samples[2], 0.0f);
  EXPECT_EQ(samples[3], 0.0f);
  // The envelope restarted at the threshold and decays from there, so the
  // next quiet sample passes unscaled.
  EXPECT_FLOAT_EQ(l.envelope, 0.89f * l.release_coef);
  EXPECT_EQ(samples[4], 0.5f);
}

TEST(MasterLimiter, ClampsWhatTheEnvelopeLetsThrough) {
  MasterLimiter l(48000.0f);
  l.envelope = 0.5f;
  l.threshold = 2.0f;  // an envelope below the threshold leaves x as it is
  float x = 1.5f;
  l.process(&x, 1);
  // The envelope reaches 1.5, which is still below threshold 2, so nothing is scaled, yet the
  // output is clamped to 1.0.
  EXPECT_EQ(x, 1.0f);
}

}  // namespace
}  // namespace tonalith
