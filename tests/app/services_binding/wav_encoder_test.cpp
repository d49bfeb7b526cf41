/*
 * Checks the bytes encodeWav builds from interleaved float samples. The output is a 44-byte header
 * for 16-bit stereo PCM at 48000 Hz, followed by one little-endian 16-bit value per sample. The
 * helpers read header fields and samples back in little-endian order at fixed byte offsets. The
 * cases cover an empty recording, sizes that count only whole stereo frames, refusal when the
 * 32-bit size fields would overflow, the float-to-integer rule and sample order.
 */
#include "app/src/services/wav_encoder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace {

std::uint32_t u32(const QByteArray& b, int at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  // The top byte is widened to 32 bits before its shift, because p[3] << 24 on a promoted int
  // would overflow when that byte is 0x80 or above.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const QByteArray& b, int at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::int16_t s16(const QByteArray& b, int at) {
  return static_cast<std::int16_t>(u16(b, at));
}

TEST(WavEncoder, HeaderOfAnEmptyRecording) {
  const QByteArray wav = encodeWav({});
  ASSERT_EQ(wav.size(), 44);
  EXPECT_EQ(wav.mid(0, 4), "RIFF");
  // 36 is the 44 header bytes less the 8 taken by "RIFF" and this size field.
  EXPECT_EQ(u32(wav, 4), 36u);
  EXPECT_EQ(wav.mid(8, 4), "WAVE");
  EXPECT_EQ(wav.mid(12, 4), "fmt ");
  EXPECT_EQ(u32(wav, 16), 16u);
  EXPECT_EQ(u16(wav, 20), 1u);
  EXPECT_EQ(u16(wav, 22), 2u);
  EXPECT_EQ(u32(wav, 24), 48000u);
  // Byte rate 192000 is 48000 frames times 2 channels times 2 bytes, which also gives the block
  // align of 4.
  EXPECT_EQ(u32(wav, 28), 192000u);
  EXPECT_EQ(u16(wav, 32), 4u);
  EXPECT_EQ(u16(wav, 34), 16u);
  EXPECT_EQ(wav.mid(36, 4), "data");
  EXPECT_EQ(u32(wav, 40), 0u);
}

TEST(WavEncoder, SizesFollowWholeFrames) {
  const std::vector<float> three{0.1f, 0.2f, 0.3f};
  const QByteArray one = encodeWav(three);
  // Three samples are one stereo frame and a half, and the odd third sample is dropped, so data
  // holds 4 bytes and the file 48.
  ASSERT_EQ(one.size(), 48);
  EXPECT_EQ(u32(one, 4), 40u);
  EXPECT_EQ(u32(one, 40), 4u);
  // Each sample is scaled by 32767 and then rounded.
  EXPECT_EQ(s16(one, 44), 3277);  // 3276.7
  EXPECT_EQ(s16(one, 46), 6553);  // 6553.4

  // 960000 samples are 480000 frames of 4 bytes each, so 1920000 data bytes plus the 44-byte
  // header.
  const std::vector<float> tenSeconds(960000, 0.0f);
  const QByteArray big = encodeWav(tenSeconds);
  EXPECT_EQ(big.size(), 1920044);
  EXPECT_EQ(u32(big, 4), 1920036u);
  EXPECT_EQ(u32(big, 40), 1920000u);
}

TEST(WavEncoder, RefusesMoreThanTheSizeFieldsHold) {
  // One frame past what "data + 36" can count in 32 bits. Mapped, never
  // committed: the encoder must refuse before reading or allocating.
  const std::size_t floats = 2 * ((std::size_t{0xFFFFFFFF} - 36) / 4 + 1);
  // 1073741815 frames make 4294967260 data bytes, and adding 36 gives 2^32, one more than the
  // field holds. That frame count is 2147483630 floats, about 8 GiB.
  const std::size_t bytes = floats * sizeof(float);
  // A read-only anonymous mapping with MAP_NORESERVE only reserves address space, and pages cost
  // memory only once touched.
  void* region =
      mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // Where mmap cannot reserve that range the test is skipped, not failed.
  if (region == MAP_FAILED) GTEST_SKIP() << "no address space for the mapping";
  const std::span<const float> samples(static_cast<const float*>(region), floats);
  EXPECT_THROW(encodeWav(samples), std::length_error);
  munmap(region, bytes);
}

// The rule scales by 32767, clamps to plus or minus 32767 so -1.0 never gives -32768, rounds
// halves away from zero and writes NaN as 0.
TEST(WavEncoder, SampleRuleClampsAndRoundsHalvesAwayFromZero) {
  struct Case {
    float in;
    std::int16_t out;
  };
  // 0x1.0004p-1f times 32767 is 16384.49997, but that product rounds to 16384.5 in float.
  // Expecting 16384 therefore requires the product to be kept wider than float before rounding.
  const Case cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {1.0f, 32767},
      {-1.0f, -32767},
      {2.0f, 32767},
      {-2.0f, -32767},
      {std::numeric_limits<float>::infinity(), 32767},
      {-std::numeric_limits<float>::infinity(), -32767},
      {0.5f, 16384},
      {-0.5f, -16384},
      {0.25f, 8192},  // 8191.75
      {-0.25f, -8192},
      {0.75f, 24575},  // 24575.25
      {0.125f, 4096},  // 4095.875
      {-0.125f, -4096},
      {std::nextafter(1.0f, 0.0f), 32767},
      {0x1.0004p-1f, 16384},  // 16384.49997: a half only in single precision
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  std::vector<float> samples;
  for (const Case& c : cases) samples.push_back(c.in);
  // An odd trailing sample would be dropped as half a frame, so a zero pads the list to whole
  // frames. The padding value is not checked.
  if (samples.size() % 2 != 0) samples.push_back(0.0f);
  const QByteArray wav = encodeWav(samples);
  ASSERT_EQ(wav.size(), 44 + 2 * static_cast<qsizetype>(samples.size()));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(s16(wav, 44 + 2 * static_cast<int>(i)), cases[i].out) << "input " << cases[i].in;
}

// Two frames: the left and right values must keep input order, with no swap within a frame.
TEST(WavEncoder, KeepsInterleavedOrder) {
  const std::vector<float> samples{0.5f, -0.5f, 1.0f, -1.0f};
  const QByteArray wav = encodeWav(samples);
  ASSERT_EQ(wav.size(), 52);
  EXPECT_EQ(s16(wav, 44), 16384);
  EXPECT_EQ(s16(wav, 46), -16384);
  EXPECT_EQ(s16(wav, 48), 32767);
  EXPECT_EQ(s16(wav, 50), -32767);
}

}  // namespace
