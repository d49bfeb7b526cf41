#include "engine/audio_output/pulse_output.h"

#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

#include "engine/audio_output/output_lines.h"
#include "engine/audio_output/stall_growth.h"
#include "engine/audio_output/thread_priority.h"

namespace tonalith::audio_output::pulse {
namespace {

constexpr std::size_t kFrameBytes = 2 * sizeof(float);
// How long a server may take to answer before SDL2 is tried instead.
constexpr pa_usec_t kConnectTimeoutUs = 3 * PA_USEC_PER_SEC;

// Set by connect and kept for the process.
pa_threaded_mainloop* g_loop = nullptr;
pa_context* g_context = nullptr;

// Under the main loop's lock (callbacks run with it held).
pa_stream* g_stream = nullptr;
FillCallback g_fill = nullptr;
std::uint32_t g_rate = 0;
std::uint32_t g_request_frames = 0;
std::optional<StallGrowth> g_growth;
std::uint32_t g_wanted_frames = 0;
bool g_corked = false;
bool g_lost = false;

// Read without the lock.
std::atomic<bool> g_running{false};
std::atomic<bool> g_playing{false};
std::atomic<std::uint32_t> g_frames{0};
std::atomic<pid_t> g_loop_thread{0};

// Holds the main loop's lock for a scope.
class LoopLock {
 public:
  LoopLock() { pa_threaded_mainloop_lock(g_loop); }
  ~LoopLock() { pa_threaded_mainloop_unlock(g_loop); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;
};

std::string error_text() {
  return pa_strerror(pa_context_errno(g_context));
}

void note_loop_thread() {
  if (g_loop_thread.load(std::memory_order_relaxed) == 0 && pa_threaded_mainloop_in_thread(g_loop))
    g_loop_thread.store(gettid(), std::memory_order_release);
}

// Waits, with the lock held, until `op` has ended; its callback signals.
void wait_for(pa_operation* op) {
  if (op == nullptr) return;
  while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(g_loop);
  pa_operation_unref(op);
}

void unref(pa_operation* op) {
  if (op != nullptr) pa_operation_unref(op);
}

// The stream's buffer as the server is asked for it: `frames` queued in the
// server, asked for in requests of g_request_frames. With early requests
// the sink's own latency is one request, whatever the queue, so a pause
// that drops the queue is heard as soon after a growth as before.
pa_buffer_attr buffer_attr(std::uint32_t frames) {
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = static_cast<std::uint32_t>(frames * kFrameBytes);
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = static_cast<std::uint32_t>(g_request_frames * kFrameBytes);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  return attr;
}

std::uint32_t granted_frames(pa_stream* stream) {
  const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream);
  return attr != nullptr ? static_cast<std::uint32_t>(attr->tlength / kFrameBytes) : 0;
}

// The first failure of a running stream, or of the connection under it.
void report_loss() {
  if (!g_running.load(std::memory_order_relaxed) || g_lost) return;
  g_lost = true;
  write_line("音频输出错误: " + error_text());
}

void on_context_state(pa_context* context, void* /*userdata*/) {
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) report_loss();
  pa_threaded_mainloop_signal(g_loop, 0);
}

void on_stream_state(pa_stream* stream, void* /*userdata*/) {
  note_loop_thread();
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) report_loss();
  pa_threaded_mainloop_signal(g_loop, 0);
}

// How long from now until the next frame written is heard: what the server
// and the sink hold, as the server's last timing report and the time since
// then give it.
std::int64_t queued_ns(pa_stream* stream) {
  pa_usec_t usec = 0;
  int negative = 0;
  if (pa_stream_get_latency(stream, &usec, &negative) == 0)
    return (negative != 0 ? -1 : 1) * static_cast<std::int64_t>(usec) * 1000;
  // No report yet: the whole queue is ahead.
  return static_cast<std::int64_t>(1e9 * g_frames.load(std::memory_order_relaxed) / g_rate);
}

// The server's request for `bytes`: filled in place in the library's own
// buffers, so that nothing is allocated here.
void on_write(pa_stream* stream, std::size_t bytes, void* /*userdata*/) {
  const std::int64_t now = steady_now();
  g_growth->on_request(now);
  std::int64_t heard_at = now + queued_ns(stream);
  const double ns_per_frame = 1e9 / g_rate;
  while (bytes >= kFrameBytes) {
    void* data = nullptr;
    std::size_t size = bytes;
    if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr) return;
    size -= size % kFrameBytes;
    if (size == 0) {
      pa_stream_cancel_write(stream);
      return;
    }
    g_fill(static_cast<float*>(data), size / sizeof(float), heard_at);
    if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    heard_at += static_cast<std::int64_t>(static_cast<double>(size / kFrameBytes) * ns_per_frame);
    bytes -= size;
  }
}

void on_buffer_set(pa_stream* stream, int success, void* /*userdata*/) {
  const std::uint32_t before = g_growth->frames();
  const std::uint32_t granted = success != 0 ? granted_frames(stream) : 0;
  if (granted <= before) {
    write_line(refused_growth_line(g_wanted_frames, before, g_rate,
                                   success != 0 ? "the server kept it" : error_text()));
    return;
  }
  g_growth->on_granted(granted);
  g_frames.store(granted, std::memory_order_relaxed);
  write_line("audio output: after underruns the device buffer grew to " +
             buffer_text(granted, g_rate) + "; the same stream plays on");
}

void on_underflow(pa_stream* stream, void* /*userdata*/) {
  if (g_corked || g_lost) return;
  const std::optional<std::uint32_t> larger = g_growth->on_underflow(steady_now());
  if (!larger) return;
  g_wanted_frames = *larger;
  const pa_buffer_attr attr = buffer_attr(*larger);
  pa_operation* op = pa_stream_set_buffer_attr(stream, &attr, on_buffer_set, nullptr);
  if (op == nullptr) {
    write_line(refused_growth_line(*larger, g_growth->frames(), g_rate, error_text()));
    return;
  }
  pa_operation_unref(op);
}

// Makes the stream follow the flag, with the lock held. Both ways the queue
// is dropped first: on a pause what would still be heard, on playing the
// silence written meanwhile, so that the server asks for fresh data.
void apply_play_flag() {
  if (g_stream == nullptr || g_lost) return;
  const bool playing = g_playing.load(std::memory_order_acquire);
  if (playing != g_corked) return;
  unref(pa_stream_flush(g_stream, nullptr, nullptr));
  unref(pa_stream_cork(g_stream, playing ? 0 : 1, nullptr, nullptr));
  g_corked = !playing;
  // A corked stream is asked for nothing: that wait is no stall.
  g_growth->forget_requests();
}

struct SinkQuery {
  bool found = false;
  std::string name;
  std::uint32_t rate = 0;
};

void on_server_info(pa_context* /*context*/, const pa_server_info* info, void* userdata) {
  auto* query = static_cast<SinkQuery*>(userdata);
  if (info != nullptr && info->default_sink_name != nullptr) query->name = info->default_sink_name;
  pa_threaded_mainloop_signal(g_loop, 0);
}

void on_sink_info(pa_context* /*context*/, const pa_sink_info* info, int eol, void* userdata) {
  auto* query = static_cast<SinkQuery*>(userdata);
  if (eol == 0 && info != nullptr) {
    query->found = true;
    query->rate = info->sample_spec.rate;
  }
  pa_threaded_mainloop_signal(g_loop, 0);
}

// The server's default sink, with the lock held; not found when there is
// none.
SinkQuery default_sink() {
  SinkQuery query;
  wait_for(pa_context_get_server_info(g_context, on_server_info, &query));
  if (!query.name.empty())
    wait_for(pa_context_get_sink_info_by_name(g_context, query.name.c_str(), on_sink_info, &query));
  return query;
}

void on_connect_timeout(pa_mainloop_api* /*api*/, pa_time_event* /*event*/,
                        const struct timeval* /*when*/, void* userdata) {
  *static_cast<bool*>(userdata) = true;
  pa_threaded_mainloop_signal(g_loop, 0);
}

}  // namespace

bool connect() {
  g_loop = pa_threaded_mainloop_new();
  if (g_loop == nullptr) return false;
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(g_loop);
  pa_context* context = pa_context_new(api, program_invocation_short_name);
  if (context == nullptr) {
    pa_threaded_mainloop_free(g_loop);
    g_loop = nullptr;
    return false;
  }
  pa_context_set_state_callback(context, on_context_state, nullptr);
  bool ready = false;
  // Only a server that runs counts: none is started for us.
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
      pa_threaded_mainloop_start(g_loop) >= 0) {
    LoopLock lock;
    bool timed_out = false;
    pa_time_event* timer = pa_context_rttime_new(context, pa_rtclock_now() + kConnectTimeoutUs,
                                                 on_connect_timeout, &timed_out);
    pa_context_state_t state;
    while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY &&
           PA_CONTEXT_IS_GOOD(state) && !timed_out)
      pa_threaded_mainloop_wait(g_loop);
    if (timer != nullptr) api->time_free(timer);
    ready = state == PA_CONTEXT_READY;
    if (!ready) pa_context_disconnect(context);
  }
  if (!ready) {
    pa_threaded_mainloop_stop(g_loop);
    pa_context_unref(context);
    pa_threaded_mainloop_free(g_loop);
    g_loop = nullptr;
    return false;
  }
  g_context = context;
  return true;
}

std::optional<std::uint32_t> default_output_rate() {
  if (g_context == nullptr) return std::nullopt;
  LoopLock lock;
  const SinkQuery sink = default_sink();
  if (!sink.found || sink.rate == 0) return std::nullopt;
  return sink.rate;
}

std::optional<std::string> start_output_stream(std::uint32_t sample_rate, FillCallback fill) {
  if (g_context == nullptr) return std::string("没有可用的音频输出设备");
  std::uint32_t frames = 0;
  {
    LoopLock lock;
    if (!default_sink().found) return std::string("没有可用的音频输出设备");
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, sample_rate, 2};
    pa_stream* stream = pa_stream_new(g_context, "Live output", &spec, nullptr);
    if (stream == nullptr) return "无法创建音频流: " + error_text();
    g_fill = fill;
    g_rate = sample_rate;
    const std::uint32_t start = requested_buffer_frames(sample_rate);
    g_request_frames = start / 4;
    g_growth.emplace(start, largest_buffer_frames(sample_rate), sample_rate);
    pa_stream_set_state_callback(stream, on_stream_state, nullptr);
    pa_stream_set_write_callback(stream, on_write, nullptr);
    pa_stream_set_underflow_callback(stream, on_underflow, nullptr);
    const bool playing = g_playing.load(std::memory_order_acquire);
    const pa_buffer_attr attr = buffer_attr(start);
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_EARLY_REQUESTS | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
        (playing ? 0 : PA_STREAM_START_CORKED));
    if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
      std::string text = "无法创建音频流: " + error_text();
      pa_stream_unref(stream);
      return text;
    }
    pa_stream_state_t state;
    while ((state = pa_stream_get_state(stream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state))
      pa_threaded_mainloop_wait(g_loop);
    if (state != PA_STREAM_READY) {
      std::string text = "无法启动音频流: " + error_text();
      pa_stream_disconnect(stream);
      pa_stream_unref(stream);
      return text;
    }
    frames = granted_frames(stream);
    g_growth.emplace(frames, largest_buffer_frames(sample_rate), sample_rate);
    g_frames.store(frames, std::memory_order_relaxed);
    g_stream = stream;
    g_corked = !playing;
    g_running.store(true, std::memory_order_release);
    // The flag may have changed while the stream was made.
    apply_play_flag();
  }
  // The stream became ready on the main loop's thread, which noted itself.
  const pid_t thread = g_loop_thread.load(std::memory_order_acquire);
  const std::string priority =
      thread != 0 ? raise_thread_priority(thread) : "audio thread: not found, ordinary scheduling";
  write_line(priority + "; device buffer " + buffer_text(frames, sample_rate));
  return std::nullopt;
}

void follow_play_flag(bool playing) noexcept {
  g_playing.store(playing, std::memory_order_release);
  if (!g_running.load(std::memory_order_acquire)) return;
  LoopLock lock;
  apply_play_flag();
}

std::uint32_t running_buffer_frames() noexcept {
  return g_running.load(std::memory_order_acquire) ? g_frames.load(std::memory_order_relaxed) : 0;
}

}  // namespace tonalith::audio_output::pulse
