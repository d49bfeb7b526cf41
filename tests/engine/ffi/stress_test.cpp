// One thread drives the exports the way the application does while another
// renders the shared engine the way the device callback does. Run under
// ThreadSanitizer it proves the lock discipline; in a plain build it checks
// that nothing deadlocks or fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio_output/audio_output.h"
#include "engine/ffi/heard_taps.h"
#include "engine/ffi/live_output.h"
#include "ffi_fixture.h"

namespace {

TEST(Stress, ExportsAgainstTheDeviceCallback) {
  ASSERT_GE(engine_init(), 0);
  ASSERT_EQ(engine_generate_random(1, 4, 0), 0);
  engine_play();

  std::atomic<bool> done{false};
  std::atomic<long> buffers{0};
  std::thread device([&] {
    std::vector<float> buffer(2 * 256);
    while (!done.load(std::memory_order_relaxed)) {
      tonalith::ffi::fill_device_buffer(buffer.data(), buffer.size());
      buffers.fetch_add(1, std::memory_order_relaxed);
    }
  });

  std::vector<float> wave(128);
  std::vector<float> samples(2 * 2400);
  for (int round = 0; round < 40; ++round) {
    EXPECT_EQ(engine_generate_random(static_cast<std::uint64_t>(round), 2 + round % 3, round % 2),
              0);
    const std::string text = ffi_test::exported_text();
    EXPECT_EQ(engine_load_graph_json(text.c_str()), 0);
    EXPECT_EQ(engine_mutate(static_cast<std::uint64_t>(round) * 7919, 0.3f), 0);
    EXPECT_EQ(engine_set_param(static_cast<std::uint32_t>(round % 5), "frequency", 330.0f), 0);
    EXPECT_EQ(engine_set_global_param("master_cutoff_nothing", 1.0f), 0);
    EXPECT_EQ(engine_set_global_param("master_filter_cutoff", 500.0f + 50.0f * round), 0);
    EXPECT_EQ(engine_get_waveform(wave.data(), 128), 128);
    const float level = engine_get_level();
    EXPECT_TRUE(level >= 0.0f && level <= 1.0f);
    EXPECT_EQ(engine_render(0.05f, samples.data(), static_cast<std::uint32_t>(samples.size())),
              4800);
    if (round % 8 == 0) {
      std::uint8_t* data = nullptr;
      std::uint32_t len = 0;
      EXPECT_EQ(engine_render_flac(0.05f, &data, &len), 0);
      free_bytes(data, len);
    }
    if (round % 10 == 5) {
      EXPECT_EQ(engine_init(), 0);  // the callback moves to the fresh engine
      EXPECT_EQ(engine_load_graph_json(text.c_str()), 0);
    }
    engine_reset();
    if (round % 4 == 3)
      engine_pause();
    else
      engine_play();
  }
  done = true;
  device.join();
  engine_pause();
  EXPECT_GT(buffers.load(), 0);
}

// SDL2's stream grows by opening a larger one in place of the running one,
// while the application's calls go on. Run in a process of its own with
// SDL's disk driver writing to /dev/null and a pause between its buffers
// longer than a buffer lasts (SDL_DISKAUDIODELAY), so that every buffer
// comes late: underruns, as on a machine that stalls the sound.
TEST(SdlGrowth, ALargerStreamTakesTheRunningOnesPlace) {
  ASSERT_EQ(engine_init(), 0);
  ASSERT_EQ(engine_generate_random(1, 4, 0), 0);
  engine_play();
  const std::uint32_t start = tonalith::audio_output::running_buffer_frames();
  ASSERT_GT(start, 0u);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<float> wave(128);
  for (int round = 0; tonalith::audio_output::running_buffer_frames() == start &&
                      std::chrono::steady_clock::now() < deadline;
       ++round) {
    EXPECT_EQ(
        engine_set_global_param("master_pitch", 0.5f + 0.01f * static_cast<float>(round % 50)), 0);
    EXPECT_EQ(engine_get_waveform(wave.data(), 128), 128);
    if (round % 50 == 0) {
      EXPECT_EQ(engine_mutate(static_cast<std::uint64_t>(round), 0.2f), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(tonalith::audio_output::running_buffer_frames(), start);
  engine_pause();
}

// The hand-over of built graphs and fresh engines: loads, mutations and
// engine replacement from two control threads at once, against the device
// callback. A mutation that finds another load swapped in meanwhile starts
// again from that one.
TEST(Stress, HandOverAgainstTheDeviceCallback) {
  ASSERT_GE(engine_init(), 0);
  ASSERT_EQ(engine_generate_random(3, 4, 1), 0);
  engine_play();

  std::atomic<bool> done{false};
  std::atomic<long> non_finite{0};
  std::thread device([&] {
    std::vector<float> buffer(2 * 512);
    while (!done.load(std::memory_order_relaxed)) {
      tonalith::ffi::fill_device_buffer(buffer.data(), buffer.size());
      for (float x : buffer)
        if (!std::isfinite(x)) non_finite.fetch_add(1, std::memory_order_relaxed);
    }
  });
  std::thread mutator([&] {
    for (std::uint64_t seed = 1; !done.load(std::memory_order_relaxed); ++seed) {
      const std::int32_t result = engine_mutate(seed, 0.5f);
      EXPECT_TRUE(result == 0 || result == -2) << result;  // -2 right after a replacement
      engine_set_global_param("master_pitch", 0.5f + 0.01f * static_cast<float>(seed % 100));
    }
  });

  for (int round = 0; round < 30; ++round) {
    EXPECT_EQ(engine_generate_random(static_cast<std::uint64_t>(100 + round), 4, round % 2), 0);
    EXPECT_EQ(engine_mutate(static_cast<std::uint64_t>(round), 0.2f), 0);
    if (round % 6 == 5) {
      EXPECT_EQ(engine_init(), 0);
      EXPECT_EQ(engine_generate_random(static_cast<std::uint64_t>(round), 3, 0), 0);
    }
  }
  done = true;
  mutator.join();
  device.join();
  engine_pause();
  tonalith::SoundGraph stored;
  EXPECT_TRUE(tonalith::from_json(ffi_test::exported_text(), stored));
  EXPECT_EQ(non_finite.load(), 0);
}

// Readers of the heard taps against their writer: every waveform read is one
// whole window of the blocks published, never a mix of two states. Block k
// carries the value k in every sample and as its level.
TEST(Stress, HeardTapsReadWholeWindows) {
  auto taps = std::make_unique<tonalith::ffi::HeardTaps>();
  constexpr std::size_t kFrames = 512;
  constexpr int kBlocks = 20000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::vector<float> block(2 * kFrames);
    for (int k = 1; k <= kBlocks; ++k) {
      std::fill(block.begin(), block.end(), static_cast<float>(k));
      taps->publish(block.data(), kFrames, static_cast<float>(k), 0);
    }
    done = true;
  });
  constexpr std::size_t kPoints = tonalith::ffi::HeardTaps::kWindow;
  constexpr int kPerWindow = static_cast<int>(kPoints / kFrames);
  std::vector<float> wave(kPoints);
  long torn = 0;
  long reads = 0;
  float last_level = 0.0f;
  while (!done.load()) {
    taps->read_waveform(wave.data(), kPoints, 1);
    const float level = taps->level(1);
    ++reads;
    if (level < last_level) ++torn;
    last_level = level;
    const int newest = static_cast<int>(wave.back());
    if (newest < kPerWindow) continue;  // the window is not full yet
    for (std::size_t i = 0; i < kPoints; ++i)
      if (wave[i] != static_cast<float>(newest - kPerWindow + 1 + static_cast<int>(i / kFrames)))
        ++torn;
  }
  writer.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_EQ(taps->level(1), static_cast<float>(kBlocks));
}

}  // namespace
