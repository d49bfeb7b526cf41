/*
 * Tests of the FLAC encoder and of to_pcm16, the float to 16-bit conversion it uses. A fixed
 * stereo test signal is encoded and decoded back through libFLAC, and the result must match
 * to_pcm16 of every input sample, with STREAMINFO, MD5 and the 4096-frame block layout checked
 * too. Feeding the same frames through FlacStreamEncoder in start, add and finish order must give
 * the same bytes as encode_flac in one go. A zero-frame stream must be valid, and the flac
 * command-line tool, when installed, must accept the output.
 */
#include "engine/ffi/flac_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/ffi/sample_conversion.h"
#include "flac_decode.h"

namespace tonalith::ffi {
namespace {

// A signal that exercises every subframe kind: tones, noise, silence, clipping.
std::vector<float> test_signal(std::size_t frames) {
  std::vector<float> s(frames * 2);
  // A fixed linear congruential generator makes the noise identical on every run. The top 24 bits
  // divided by 2^24 give a value in [0, 1), and subtracting 0.5 centres it on zero.
  std::uint32_t lcg = 12345;
  for (std::size_t f = 0; f < frames; ++f) {
    lcg = lcg * 1664525u + 1013904223u;
    const float noise = static_cast<float>(lcg >> 8) / 16777216.0f - 0.5f;
    const float t = static_cast<float>(f) / 48000.0f;
    float left = 0.6f * std::sin(2.0f * 3.14159265f * 440.0f * t);
    float right = 0.3f * std::sin(2.0f * 3.14159265f * 660.0f * t) + 0.2f * noise;
    if (f >= 10000 && f < 15000) left = right = 0.0f;         // constant subframes
    if (f >= 20000 && f < 21000) left = 1.7f, right = -1.3f;  // beyond full scale
    s[2 * f] = left;
    s[2 * f + 1] = right;
  }
  return s;
}

TEST(SampleConversion, ClampScaleAndRoundHalvesAwayFromZero) {
  struct Case {
    float in;
    std::int32_t out;
  };
  const Case cases[] = {
      {1.0f, 32767},
      {-1.0f, -32767},
      {0.5f, 16384},
      {-0.5f, -16384},
      {0.0f, 0},
      {-0.0f, 0},
      {2.0f, 32767},
      {-5.0f, -32767},
      {1.0f / 32767.0f, 1},
      {0.49f / 32767.0f, 0},
      {INFINITY, 32767},
      {-INFINITY, -32767},
      {NAN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(to_pcm16(c.in), c.out) << "input " << c.in;
}

TEST(FlacEncoder, DecodesToTheConvertedSamplesWithCompleteStreamInfo) {
  // Three full 4096-frame blocks plus a partial block of 1234 frames.
  const std::size_t frames = 3 * 4096 + 1234;
  const std::vector<float> signal = test_signal(frames);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(encode_flac(signal.data(), frames, bytes), FlacStatus::Ok);

  // 42 bytes is the minimum: 4 for the marker, 4 for the block header and 34 for STREAMINFO. In
  // byte 4, the high bit marks the last metadata block and the low bits 0 mean STREAMINFO.
  ASSERT_GE(bytes.size(), 42u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "fLaC");
  EXPECT_EQ(bytes[4], 0x80) << "STREAMINFO must be the only and last metadata block";

  const DecodedFlac d = decode_flac(bytes);
  ASSERT_TRUE(d.ok) << "decoder error or MD5 mismatch";
  EXPECT_EQ(d.metadata_blocks, 1u);
  EXPECT_EQ(d.sample_rate, 48000u);
  EXPECT_EQ(d.channels, 2u);
  EXPECT_EQ(d.bits_per_sample, 16u);
  EXPECT_EQ(d.total_samples, frames);
  EXPECT_EQ(d.max_blocksize, 4096u);
  bool md5_set = false;
  // The MD5 must have been written, not left as zeros.
  for (std::uint8_t b : d.md5) md5_set = md5_set || b != 0;
  EXPECT_TRUE(md5_set);

  ASSERT_EQ(d.frame_blocksizes.size(), 4u);
  for (std::size_t i = 0; i + 1 < d.frame_blocksizes.size(); ++i)
    EXPECT_EQ(d.frame_blocksizes[i], 4096u);
  EXPECT_EQ(d.frame_blocksizes.back(), 1234u);

  ASSERT_EQ(d.interleaved.size(), signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    ASSERT_EQ(d.interleaved[i], to_pcm16(signal[i])) << "sample " << i;
  }
}

TEST(FlacEncoder, PiecewiseInputGivesTheSameStream) {
  const std::size_t frames = 10000;
  const std::vector<float> signal = test_signal(frames);
  std::vector<std::uint8_t> whole;
  ASSERT_EQ(encode_flac(signal.data(), frames, whole), FlacStatus::Ok);

  FlacStreamEncoder encoder;
  ASSERT_EQ(encoder.start(), FlacStatus::Ok);
  // Chunks of 512 frames, and 10000 - 19 × 512 leaves a final chunk of 272.
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min<std::size_t>(512, frames - done);
    ASSERT_EQ(encoder.add(signal.data() + 2 * done, n), FlacStatus::Ok);
    done += n;
  }
  std::vector<std::uint8_t> pieces;
  ASSERT_EQ(encoder.finish(pieces), FlacStatus::Ok);
  EXPECT_EQ(pieces, whole);
}

TEST(FlacEncoder, ZeroFramesGiveAValidEmptyStream) {
  std::vector<std::uint8_t> bytes;
  // A null pointer is accepted when there are zero frames.
  ASSERT_EQ(encode_flac(nullptr, 0, bytes), FlacStatus::Ok);
  const DecodedFlac d = decode_flac(bytes);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.total_samples, 0u);
  EXPECT_TRUE(d.interleaved.empty());
}

TEST(FlacEncoder, ReferenceToolAcceptsTheStream) {
  // The test is skipped if the tool is not installed. flac -t decodes and verifies the file, and
  // -s silences its output.
  if (std::system("command -v flac >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "flac command not installed";
  const std::size_t frames = 48000;
  const std::vector<float> signal = test_signal(frames);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(encode_flac(signal.data(), frames, bytes), FlacStatus::Ok);
  const std::string path = ::testing::TempDir() + "ffi_flac_reference.flac";
  {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  const std::string cmd = "flac -t -s '" + path + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tonalith::ffi
