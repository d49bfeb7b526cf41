// Plays the engine through its exported functions the way the application
// does, without a window: one sound after another, a mutation now and then,
// and the level and waveform read sixty times a second as the screen reads
// them. Only sounds that never fall silent are chosen, so that any silence
// in a capture of the output is a dropout. With LATENCY_ROUNDS, it first
// pauses and resumes that many times, then sets the volume to 0 and back
// as many times, and prints the steady-clock time of each change ("pause
// <ns>", "control <ns>", right after the call returns) and "latency done".
//   soak_player SECONDS [CHANGE_EVERY_SECONDS [LATENCY_ROUNDS]]
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tonalith/tonalith.h"

namespace {

// Two seconds rendered offline: audible in every 10 ms window.
bool never_silent() {
  std::vector<float> buffer(2 * 96000);
  const std::int32_t written =
      engine_render(2.0f, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  if (written != static_cast<std::int32_t>(buffer.size())) return false;
  constexpr std::size_t kWindow = 2 * 480;
  // The last 50 ms are the rendering's fade.
  for (std::size_t start = 0; start + kWindow <= buffer.size() - 2 * 2400; start += kWindow) {
    double peak = 0.0;
    for (std::size_t i = start; i < start + kWindow; ++i)
      peak = std::fmax(peak, std::fabs(buffer[i]));
    if (peak < 1e-3) return false;
  }
  return true;
}

long long steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Two seconds of sound before each change, one after it.
void latency_rounds(int rounds) {
  using std::chrono::seconds;
  for (int i = 0; i < rounds; ++i) {
    std::this_thread::sleep_for(seconds(2));
    engine_pause();
    std::printf("pause %lld\n", steady_ns());
    std::fflush(stdout);
    std::this_thread::sleep_for(seconds(1));
    engine_play();
  }
  for (int i = 0; i < rounds; ++i) {
    std::this_thread::sleep_for(seconds(2));
    engine_set_global_param("master_volume", 0.0f);
    std::printf("control %lld\n", steady_ns());
    std::fflush(stdout);
    std::this_thread::sleep_for(seconds(1));
    engine_set_global_param("master_volume", 0.8f);
  }
  std::printf("latency done\n");
  std::fflush(stdout);
}

std::uint64_t next_sound(std::uint64_t seed) {
  for (;; ++seed) {
    if (engine_generate_random(seed, 4, static_cast<std::int32_t>(seed % 2)) != 0) return 0;
    if (never_silent()) return seed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soak_player SECONDS [CHANGE_EVERY_SECONDS [LATENCY_ROUNDS]]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const double change_every = argc > 2 ? std::atof(argv[2]) : 20.0;
  const int latency = argc > 3 ? std::atoi(argv[3]) : 0;
  std::printf("init %d\n", engine_init());
  std::uint64_t seed = next_sound(1);
  std::printf("sound %llu\n", static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  engine_play();
  latency_rounds(latency);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point changed = start;
  std::vector<float> wave(256);
  // How often the picture has something new to show: frames on which the
  // level read differs from the frame before.
  long frames = 0;
  long moved = 0;
  float last_level = -1.0f;
  for (long frame = 0;; ++frame) {
    const Clock::time_point now = Clock::now();
    if (std::chrono::duration<double>(now - start).count() >= seconds) break;
    if (std::chrono::duration<double>(now - changed).count() >= change_every) {
      changed = now;
      // A mutation of what plays, or a new sound; each kept only when it
      // never falls silent.
      const std::uint64_t mutation = seed * 7919 + static_cast<std::uint64_t>(frame);
      if (frame % 2 == 0 && engine_mutate(mutation, 0.3f) == 0 && never_silent()) {
        std::printf("mutated %llu\n", static_cast<unsigned long long>(mutation));
      } else {
        seed = next_sound(seed + 1);
        std::printf("sound %llu\n", static_cast<unsigned long long>(seed));
      }
      std::fflush(stdout);
    }
    engine_get_waveform(wave.data(), 256);
    const float level = engine_get_level();
    engine_get_waveform(wave.data(), 256);  // the waveform strip's read
    ++frames;
    if (level != last_level) ++moved;
    last_level = level;
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * (frame + 1)));
  }
  engine_pause();
  std::printf("level moved on %ld of %ld frames\n", moved, frames);
  return 0;
}
