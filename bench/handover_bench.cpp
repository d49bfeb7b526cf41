// How long live output waits while sounds change: a thread plays the device
// callback at 48 kHz in 512-frame buffers, waking at each buffer's deadline,
// while another thread generates and mutates four-voice sounds through the
// exports (and, in one run, replaces the engine every 250 loads). The
// counters are the longest wait of a buffer for its engine (the slot's and
// the engine's lock), how many buffers found the engine's lock held, and the
// longest buffer; the targets are waits under 0.1 ms and no buffer longer
// than a fifth of its period.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ffi/shared_engine.h"
#include "tonalith/tonalith.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSampleRate = 48000.0;
constexpr std::size_t kFrames = 512;
constexpr auto kBufferPeriod = std::chrono::duration_cast<Clock::duration>(
    std::chrono::duration<double>(kFrames / kSampleRate));

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double thread_cpu_milliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// The longest times over all buffers, in milliseconds, and two counts.
struct CallbackTimes {
  long buffers = 0;
  double max_wait = 0.0;          // from asking for the engine to holding its lock
  double max_slot_wait = 0.0;     // of that, taking the handle from the slot
  double max_engine_wait = 0.0;   // of that, taking the engine's lock
  double max_callback = 0.0;      // the whole buffer, wall clock
  double max_callback_cpu = 0.0;  // the whole buffer, the thread's own time
  long contended = 0;             // buffers that found the engine's lock held
  long over_a_fifth = 0;          // buffers longer than a fifth of their period
};

// The device callback's steps (flag, handle, lock, one block over the whole
// buffer), each timed.
void render_buffer(std::vector<float>& buffer, CallbackTimes& times) {
  const Clock::time_point start = Clock::now();
  const double cpu_start = thread_cpu_milliseconds();
  if (!tonalith::ffi::is_playing()) return;
  const Clock::time_point asked = Clock::now();
  const tonalith::ffi::EngineHandle shared = tonalith::ffi::get_output_engine();
  const Clock::time_point handle = Clock::now();
  Clock::time_point locked;
  {
    // Tried first only to tell a lock that was held from a step that was slow.
    std::unique_lock lock(shared->mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
      ++times.contended;
      lock.lock();
    }
    locked = Clock::now();
    shared->engine.process(buffer.data(), buffer.size());
  }
  const double callback = milliseconds(Clock::now() - start);
  times.max_wait = std::max(times.max_wait, milliseconds(locked - asked));
  times.max_slot_wait = std::max(times.max_slot_wait, milliseconds(handle - asked));
  times.max_engine_wait = std::max(times.max_engine_wait, milliseconds(locked - handle));
  times.max_callback = std::max(times.max_callback, callback);
  times.max_callback_cpu = std::max(times.max_callback_cpu, thread_cpu_milliseconds() - cpu_start);
  if (callback > milliseconds(kBufferPeriod) / 5.0) ++times.over_a_fifth;
  ++times.buffers;
}

// Audio servers run their device threads at a real-time priority, so that
// other programs do not delay a buffer; the same here where allowed.
bool raise_to_realtime_priority() {
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

void BM_HandOverAgainstTheCallback(benchmark::State& state) {
  const auto loads = static_cast<std::uint64_t>(state.range(0));
  const auto inits_every = static_cast<std::uint64_t>(state.range(1));
  // No device: this thread is the device.
  setenv("PULSE_SERVER", "unix:/nonexistent/murmel-bench", 1);
  setenv("SDL_AUDIODRIVER", "murmel-bench-none", 1);
  engine_init();
  if (engine_generate_random(1, 4, 0) != 0) {
    state.SkipWithError("no engine");
    return;
  }
  engine_play();

  CallbackTimes times;
  bool realtime = false;
  double longest_load_ms = 0.0;
  double longest_mutate_ms = 0.0;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread device([&] {
      realtime = raise_to_realtime_priority();
      std::vector<float> buffer(2 * kFrames);
      Clock::time_point deadline = Clock::now();
      while (!done.load(std::memory_order_relaxed)) {
        deadline += kBufferPeriod;
        std::this_thread::sleep_until(deadline);
        render_buffer(buffer, times);
      }
    });
    for (std::uint64_t seed = 1; seed <= loads; ++seed) {
      if (inits_every != 0 && seed % inits_every == 0) engine_init();
      Clock::time_point start = Clock::now();
      engine_generate_random(seed, 4, static_cast<std::int32_t>(seed % 2));
      longest_load_ms = std::max(longest_load_ms, milliseconds(Clock::now() - start));
      start = Clock::now();
      engine_mutate(seed * 7919, 0.3f);
      longest_mutate_ms = std::max(longest_mutate_ms, milliseconds(Clock::now() - start));
    }
    done = true;
    device.join();
  }
  engine_pause();

  state.counters["realtime_priority"] = realtime ? 1.0 : 0.0;
  state.counters["loads"] = static_cast<double>(loads);
  state.counters["buffers"] = static_cast<double>(times.buffers);
  state.counters["buffer_ms"] = milliseconds(kBufferPeriod);
  state.counters["max_wait_ms"] = times.max_wait;
  state.counters["max_slot_wait_ms"] = times.max_slot_wait;
  state.counters["max_lock_wait_ms"] = times.max_engine_wait;
  state.counters["contended_locks"] = static_cast<double>(times.contended);
  state.counters["max_callback_ms"] = times.max_callback;
  state.counters["max_callback_cpu_ms"] = times.max_callback_cpu;
  state.counters["buffers_over_a_fifth"] = static_cast<double>(times.over_a_fifth);
  state.counters["max_load_ms"] = longest_load_ms;
  state.counters["max_mutate_ms"] = longest_mutate_ms;
}
BENCHMARK(BM_HandOverAgainstTheCallback)
    ->ArgNames({"loads", "init_every"})
    ->Args({1000, 250})
    ->Args({1000, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
