// Offline rendering through the exports, and FLAC encoding of the same
// samples against libFLAC's defaults and the flac command.
#include <benchmark/benchmark.h>

#include <FLAC/stream_encoder.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ffi/flac_encoder.h"
#include "engine/ffi/sample_conversion.h"
#include "tonalith/tonalith.h"

namespace {

constexpr float kSeconds = 60.0f;
// One minute of stereo at 48000 Hz: 60 * 48000 = 2,880,000 frames, times two channels, gives
// 5,760,000 interleaved floats.
constexpr std::uint32_t kFloats = static_cast<std::uint32_t>(kSeconds * 48000.0f) * 2;

// The shared engine with a generated four-voice sound; no output device.
void prepare_engine() {
  // The lambda runs once, on the first call. The environment is set before engine_init so that no
  // output device is opened. The engine then generates seed 2024 with four voices, and a nonzero
  // return leaves ready false.
  static const bool ready = [] {
    setenv("PULSE_SERVER", "unix:/nonexistent/murmel-bench", 1);
    setenv("SDL_AUDIODRIVER", "murmel-bench-none", 1);
    engine_init();
    return engine_generate_random(2024, 4, 0) == 0;
  }();
  // Every caller aborts if that single generation failed, since later calls cannot retry it.
  if (!ready) std::abort();
}

// Renders the minute once and keeps it. The three encoder benchmarks compress identical samples,
// and none of them times the rendering.
const std::vector<float>& rendered_minute() {
  static const std::vector<float> samples = [] {
    prepare_engine();
    std::vector<float> s(kFloats);
    engine_render(kSeconds, s.data(), kFloats);
    return s;
  }();
  return samples;
}

// Reports seconds of sound per second of wall time. For example, 10 iterations of 60 s each,
// finishing in 2 s, give 300.
void realtime_counter(benchmark::State& state) {
  state.counters["realtime_x"] = benchmark::Counter(
      kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EngineRender60s(benchmark::State& state) {
  prepare_engine();
  std::vector<float> buffer(kFloats);
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine_render(kSeconds, buffer.data(), kFloats));
    benchmark::ClobberMemory();
  }
  realtime_counter(state);
}
BENCHMARK(BM_EngineRender60s)->Unit(benchmark::kMillisecond);

void BM_EngineRenderFlac60s(benchmark::State& state) {
  prepare_engine();
  // len keeps the size from the last iteration for the bytes counter. Each iteration releases its
  // own buffer through free_bytes.
  std::uint32_t len = 0;
  for (auto _ : state) {
    std::uint8_t* data = nullptr;
    benchmark::DoNotOptimize(engine_render_flac(kSeconds, &data, &len));
    free_bytes(data, len);
  }
  realtime_counter(state);
  state.counters["bytes"] = len;
}
BENCHMARK(BM_EngineRenderFlac60s)->Unit(benchmark::kMillisecond);

void BM_FlacEncode_Ours(benchmark::State& state) {
  const std::vector<float>& samples = rendered_minute();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    // The frame count is half the float count, here 2,880,000.
    tonalith::ffi::encode_flac(samples.data(), samples.size() / 2, out);
    bytes = out.size();
  }
  realtime_counter(state);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FlacEncode_Ours)->Unit(benchmark::kMillisecond);

// The stream write callback only adds each chunk's length to the size_t passed as client data, so
// the encoded size is counted without storing the output.
FLAC__StreamEncoderWriteStatus count_bytes(const FLAC__StreamEncoder*, const FLAC__byte*, size_t n,
                                           uint32_t, uint32_t, void* client) {
  *static_cast<std::size_t*>(client) += n;
  return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

void BM_FlacEncode_LibflacDefault(benchmark::State& state) {
  const std::vector<float>& samples = rendered_minute();
  // The conversion to integer samples happens once, outside the loop, so only encoding is timed.
  std::vector<FLAC__int32> ints(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) ints[i] = tonalith::ffi::to_pcm16(samples[i]);
  std::size_t bytes = 0;
  // A new encoder is built each iteration. Only channels, bits per sample and rate are set, so
  // every other setting stays at libFLAC's default. bytes is reset each time and therefore holds a
  // single encoding's size.
  for (auto _ : state) {
    bytes = 0;
    FLAC__StreamEncoder* enc = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(enc, 2);
    FLAC__stream_encoder_set_bits_per_sample(enc, 16);
    FLAC__stream_encoder_set_sample_rate(enc, 48000);
    FLAC__stream_encoder_init_stream(enc, count_bytes, nullptr, nullptr, nullptr, &bytes);
    FLAC__stream_encoder_process_interleaved(enc, ints.data(),
                                             static_cast<uint32_t>(ints.size() / 2));
    FLAC__stream_encoder_finish(enc);
    FLAC__stream_encoder_delete(enc);
  }
  realtime_counter(state);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FlacEncode_LibflacDefault)->Unit(benchmark::kMillisecond);

// The reference encoder at its default level, on the same 16-bit samples.
void BM_FlacEncode_Command(benchmark::State& state) {
  // The shell lookup exits nonzero when flac is absent, and the benchmark is then skipped.
  if (std::system("command -v flac >/dev/null 2>&1") != 0) {
    state.SkipWithError("flac command not installed");
    return;
  }
  const std::vector<float>& samples = rendered_minute();
  const std::string raw = "/tmp/tonalith_ffi_bench.raw";
  const std::string flac = "/tmp/tonalith_ffi_bench.flac";
  {
    // The samples are converted and written once, before timing. The command line states the raw
    // layout, since a raw file carries no header.
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
      pcm[i] = static_cast<std::int16_t>(tonalith::ffi::to_pcm16(samples[i]));
    std::ofstream f(raw, std::ios::binary);
    f.write(reinterpret_cast<const char*>(pcm.data()),
            static_cast<std::streamsize>(pcm.size() * 2));
  }
  const std::string cmd =
      "flac -s -f --force-raw-format --endian=little --sign=signed --channels=2 --bps=16 "
      "--sample-rate=48000 -o " +
      flac + " " + raw;
  // Each iteration runs a whole external process, including startup and file I/O, which is why
  // this benchmark uses real time.
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("flac failed");
      break;
    }
  }
  // Opening the file at its end makes tellg return the encoded file's size.
  std::ifstream out(flac, std::ios::binary | std::ios::ate);
  state.counters["bytes"] = static_cast<double>(out.tellg());
  realtime_counter(state);
  std::remove(raw.c_str());
  std::remove(flac.c_str());
}
BENCHMARK(BM_FlacEncode_Command)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
