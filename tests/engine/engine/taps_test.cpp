/*
 * Checks OutputTaps directly. Each update averages stereo frames into mono samples kept in a
 * 4096-sample ring, and moves the level one smoothing step toward the block's RMS. read_waveform
 * returns the ring oldest first, resampled by nearest index to any number of points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graph/taps.h"

namespace tonalith {
namespace {

// Interleaved frames whose left is (start + i) × 1e-4 and whose right is -0.5 times that, so each
// mono sample is 0.25 times the left.
std::vector<float> stereo_ramp(std::size_t frames, float start) {
  std::vector<float> out;
  for (std::size_t i = 0; i < frames; ++i) {
    const float v = (start + static_cast<float>(i)) * 1e-4f;
    out.push_back(v);
    out.push_back(-0.5f * v);
  }
  return out;
}

TEST(OutputTaps, EmptyBlockOnlyDecaysTheLevel) {
  OutputTaps taps;
  const std::vector<float> block(2 * 8, 0.5f);
  taps.update(block.data(), 8);
  EXPECT_FLOAT_EQ(taps.level(), 0.25f);  // rms 0.5, fast attack k = 0.5
  // A null, zero-frame update leaves the ring untouched and moves the level 6% of the way to zero.
  taps.update(nullptr, 0);
  EXPECT_FLOAT_EQ(taps.level(), 0.25f + (0.0f - 0.25f) * 0.06f);
  EXPECT_EQ(taps.waveform_count(), 8u);
  EXPECT_EQ(taps.waveform_pos(), 8u);
}

TEST(OutputTaps, OneFrameWritesOneMonoSample) {
  OutputTaps taps;
  const float frame[] = {0.4f, 0.2f};
  taps.update(frame, 1);
  EXPECT_EQ(taps.waveform_count(), 1u);
  EXPECT_EQ(taps.waveform_pos(), 1u);
  EXPECT_FLOAT_EQ(taps.waveform()[0], 0.3f);
  // Mono 0.3 has an RMS of 0.3, and the fast step of 0.5 from zero gives 0.15.
  EXPECT_FLOAT_EQ(taps.level(), 0.15f);
  float points[3];
  // With only one stored sample, all three points map to it.
  taps.read_waveform(points, 3);
  for (float p : points) EXPECT_FLOAT_EQ(p, 0.3f);
}

TEST(OutputTaps, RingKeepsTheLast4096SamplesOldestAtTheWritePosition) {
  OutputTaps taps;
  const std::vector<float> first = stereo_ramp(3000, 0.0f);
  const std::vector<float> second = stereo_ramp(3000, 3000.0f);
  taps.update(first.data(), 3000);
  taps.update(second.data(), 3000);
  EXPECT_EQ(taps.waveform_count(), 4096u);
  // After 6000 writes, 6000 - 4096 = 1904 is both the write position and the oldest sample.
  EXPECT_EQ(taps.waveform_pos(), 6000u - 4096u);

  std::vector<float> read(4096);
  taps.read_waveform(read.data(), 4096);
  for (std::size_t k = 0; k < 4096; ++k) {
    const float v = static_cast<float>(6000 - 4096 + k) * 1e-4f;
    ASSERT_FLOAT_EQ(read[k], (v + -0.5f * v) * 0.5f) << k;
  }
  EXPECT_EQ(read[0], taps.waveform()[taps.waveform_pos()]);
}

TEST(OutputTaps, ReadingResamplesByNearestIndex) {
  OutputTaps taps;
  const float frames[] = {0.2f, 0.2f, 0.4f, 0.4f};  // mono 0.2, 0.4
  taps.update(frames, 2);
  float four[4];
  taps.read_waveform(four, 4);
  // Four points over two samples take indices 0, 0, 1, 1.
  EXPECT_FLOAT_EQ(four[0], 0.2f);
  EXPECT_FLOAT_EQ(four[1], 0.2f);
  EXPECT_FLOAT_EQ(four[2], 0.4f);
  EXPECT_FLOAT_EQ(four[3], 0.4f);

  OutputTaps fresh;
  float zeros[5] = {1, 1, 1, 1, 1};
  fresh.read_waveform(zeros, 5);
  // An empty ring overwrites the caller's buffer with zeros.
  for (float z : zeros) EXPECT_EQ(z, 0.0f);
}

}  // namespace
}  // namespace tonalith
