// Records a sound server's source as raw float32 stereo at 48000 Hz and
// notes, after every read, when the next frame to read was at the source,
// on the steady clock: the server's latency figure tells how much it holds
// for the recorder, so a moment on that clock can be found as a position
// in the capture however late this recorder reads.
//   monitor_capture SOURCE CAPTURE TIMES [FRAGMENT_MS]
// TIMES has lines "at <frame> <ns>": the frame with that index was at the
// source at <ns>. FRAGMENT_MS (default 10) is how
// much the server gathers before it hands data on; a sink records at no
// more latency than its shortest recorder asks for.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 48000;
constexpr std::size_t kFrameBytes = 2 * sizeof(float);

std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: monitor_capture SOURCE CAPTURE TIMES [FRAGMENT_MS]\n");
    return 2;
  }
  const std::uint32_t fragment_ms = argc > 4 ? static_cast<std::uint32_t>(std::atoi(argv[4])) : 10;
  std::FILE* capture = std::fopen(argv[2], "wb");
  std::FILE* times = std::fopen(argv[3], "w");
  if (capture == nullptr || times == nullptr) {
    std::perror("monitor_capture");
    return 1;
  }
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 2};
  const std::uint32_t fragment_bytes =
      static_cast<std::uint32_t>(kFrameBytes * kRate * fragment_ms / 1000);
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = fragment_bytes;
  int error = 0;
  pa_simple* source = pa_simple_new(nullptr, "monitor_capture", PA_STREAM_RECORD, argv[1],
                                    "capture", &spec, nullptr, &attr, &error);
  if (source == nullptr) {
    std::fprintf(stderr, "monitor_capture: %s\n", pa_strerror(error));
    return 1;
  }

  std::vector<char> chunk(fragment_bytes);
  std::uint64_t frames = 0;
  for (;;) {
    if (pa_simple_read(source, chunk.data(), chunk.size(), &error) < 0) {
      std::fprintf(stderr, "monitor_capture: %s\n", pa_strerror(error));
      return 1;
    }
    const pa_usec_t latency = pa_simple_get_latency(source, &error);
    const std::int64_t now = steady_ns();
    frames += chunk.size() / kFrameBytes;
    if (std::fwrite(chunk.data(), 1, chunk.size(), capture) != chunk.size()) return 1;
    std::fflush(capture);
    if (latency == static_cast<pa_usec_t>(-1)) continue;
    std::fprintf(times, "at %llu %lld\n", static_cast<unsigned long long>(frames),
                 static_cast<long long>(now - static_cast<std::int64_t>(latency) * 1000));
    std::fflush(times);
  }
}
