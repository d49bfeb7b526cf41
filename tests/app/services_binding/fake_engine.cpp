// A stand-in for the engine library: every export records its call in a
// log and answers what the test told it to. Built three times, with and
// without some exports, to exercise the binding's lookup rules.
// Including the engine's header makes every definition below match it.
#include "tonalith/tonalith.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// extern "C" with default visibility keeps each export unmangled and visible, so dlsym finds it by
// its plain name.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// When renderResult or waveformResult equals this sentinel, the export reports the capacity or
// point count it was given.
constexpr std::int32_t fillCapacity = 0x7fffffff;

// Holds all the configured answers and the log. A FakeEngine and a binding that open the same path
// reach this same instance.
struct State {
  std::string log;
  std::int32_t initResult = 0;
  std::int32_t status = 0;
  std::int32_t renderResult = fillCapacity;
  std::int32_t waveformResult = fillCapacity;
  std::int32_t flacResult = 0;
  std::uint32_t flacLength = 0;
  float level = 0.0f;
  bool exportNull = false;
  std::string exportText = "{}";
  // These record the last allocation handed out, so free_string and free_bytes can tell their own
  // pointer from a foreign one.
  char* handedString = nullptr;
  std::uint8_t* handedBytes = nullptr;
  std::uint32_t handedLength = 0;
};

State& state() {
  static State s;
  return s;
}

void record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void record(const char* format, ...) {
  // vsnprintf cuts any line beyond 511 characters. The newline after each line is what
  // FakeEngine::calls splits on.
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  state().log += line;
  state().log += '\n';
}

// Sample i of a fake rendering: alternating +/-0.5 with a small ramp.
float fakeSample(std::uint32_t i) {
  // Even i gives 0.5 and odd i gives -0.5, plus (i % 100) thousandths. So sample 0 is 0.5, sample
  // 1 is -0.499 and sample 99 is -0.401.
  return (i % 2 == 0 ? 0.5f : -0.5f) + static_cast<float>(i % 100) * 1e-3f;
}

}  // namespace

// ---- control of the fake
FAKE_EXPORT void fake_reset() {
  // Buffers still held are freed before the state is replaced, so a reset between tests leaks
  // nothing.
  std::free(state().handedString);
  std::free(state().handedBytes);
  state() = State{};
}
FAKE_EXPORT void fake_clear_log() {
  state().log.clear();
}
FAKE_EXPORT const char* fake_log() {
  return state().log.c_str();
}
FAKE_EXPORT void fake_set_init_result(std::int32_t r) {
  state().initResult = r;
}
FAKE_EXPORT void fake_set_status(std::int32_t r) {
  state().status = r;
}
FAKE_EXPORT void fake_set_render_result(std::int32_t r) {
  state().renderResult = r;
}
FAKE_EXPORT void fake_set_waveform_result(std::int32_t r) {
  state().waveformResult = r;
}
FAKE_EXPORT void fake_set_flac(std::int32_t result, std::uint32_t length) {
  state().flacResult = result;
  state().flacLength = length;
}
FAKE_EXPORT void fake_set_level(float level) {
  state().level = level;
}
FAKE_EXPORT void fake_set_export(const char* text) {
  // A null text makes engine_export_graph return null. exportText stays empty because a
  // std::string cannot be built from a null pointer.
  state().exportNull = text == nullptr;
  state().exportText = text != nullptr ? text : "";
}

// ---- the engine's interface
FAKE_EXPORT std::int32_t engine_init() {
  record("engine_init");
  return state().initResult;
}
FAKE_EXPORT std::int32_t engine_play() {
  record("engine_play");
  return 0;
}
FAKE_EXPORT std::int32_t engine_pause() {
  record("engine_pause");
  return 0;
}
#ifndef FAKE_WITHOUT_RESET
// Compiled out when FAKE_WITHOUT_RESET is defined, which gives the variant lacking a required
// export.
FAKE_EXPORT void engine_reset() {
  record("engine_reset");
}
#endif
FAKE_EXPORT std::int32_t engine_load_graph_json(const char* json) {
  // "(null)" is printed in place of a null pointer, because passing null to %s is undefined.
  record("engine_load_graph_json %s", json != nullptr ? json : "(null)");
  return state().status;
}
FAKE_EXPORT char* engine_export_graph() {
  record("engine_export_graph");
  if (state().exportNull) return nullptr;
  // An earlier string that was never freed is released here, so only the latest pointer counts as
  // this library's own.
  std::free(state().handedString);
  state().handedString = strdup(state().exportText.c_str());
  return state().handedString;
}
FAKE_EXPORT std::int32_t engine_generate_random(std::uint64_t seed, std::uint32_t voices,
                                                std::int32_t openMode) {
  record("engine_generate_random %llu %u %d", static_cast<unsigned long long>(seed), voices,
         openMode);
  return state().status;
}
FAKE_EXPORT std::int32_t engine_mutate(std::uint64_t seed, float amount) {
  record("engine_mutate %llu %.9g", static_cast<unsigned long long>(seed), amount);
  return state().status;
}
FAKE_EXPORT std::int32_t engine_set_param(std::uint32_t node, const char* name, float value) {
  record("engine_set_param %u %s %.9g", node, name, value);
  return state().status;
}
FAKE_EXPORT std::int32_t engine_set_global_param(const char* name, float value) {
  record("engine_set_global_param %s %.9g", name != nullptr ? name : "(null)", value);
  return state().status;
}
FAKE_EXPORT float engine_get_level() {
  record("engine_get_level");
  return state().level;
}
FAKE_EXPORT std::int32_t engine_get_waveform(float* buffer, std::uint32_t points) {
  record("engine_get_waveform %u", points);
  std::int32_t result = state().waveformResult;
  // With the sentinel, the count returned is the number of points requested.
  if (result == fillCapacity) result = static_cast<std::int32_t>(points);
  // Writes stop at the smaller of result and points, so a large result never overruns the buffer
  // and a negative one writes nothing.
  for (std::int32_t i = 0; i < result && static_cast<std::uint32_t>(i) < points; ++i)
    buffer[i] = static_cast<float>(i) / 256.0f;
  return result;
}
FAKE_EXPORT std::int32_t engine_render(float seconds, float* buffer, std::uint32_t capacity) {
  // The buffer must arrive zero-filled.
  bool zeroed = true;
  // Any non-zero float already in the buffer adds " dirty" to the log line, which the binding's
  // tests never expect.
  for (std::uint32_t i = 0; i < capacity; ++i) zeroed = zeroed && buffer[i] == 0.0f;
  record("engine_render %.9g %u%s", seconds, capacity, zeroed ? "" : " dirty");
  std::int32_t result = state().renderResult;
  if (result == fillCapacity) result = static_cast<std::int32_t>(capacity);
  for (std::int32_t i = 0; i < result && static_cast<std::uint32_t>(i) < capacity; ++i)
    buffer[i] = fakeSample(static_cast<std::uint32_t>(i));
  return result;
}
FAKE_EXPORT std::int32_t engine_render_flac(float seconds, std::uint8_t** outData,
                                            std::uint32_t* outLength) {
  // The line is marked dirty unless both out-pointers are present and arrive as null and 0.
  record("engine_render_flac %.9g%s", seconds,
         outData != nullptr && outLength != nullptr && *outData == nullptr && *outLength == 0
             ? ""
             : " dirty");
  // A nonzero status returns at once, leaving the out-parameters and the held buffer as they were.
  if (state().flacResult != 0) return state().flacResult;
  const std::uint32_t length = state().flacLength;
  // A zero length still allocates one byte, so the pointer handed out is non-null and free_bytes
  // can recognise it.
  auto* bytes = static_cast<std::uint8_t*>(std::malloc(length > 0 ? length : 1));
  for (std::uint32_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  std::free(state().handedBytes);
  state().handedBytes = bytes;
  state().handedLength = length;
  *outData = bytes;
  *outLength = length;
  return 0;
}
FAKE_EXPORT void free_string(char* text) {
  // Only the pointer last returned by engine_export_graph counts as this library's own. Anything
  // else, null included, is logged as foreign and left alone.
  const bool mine = text != nullptr && text == state().handedString;
  record("free_string %s", mine ? "ok" : "foreign");
  if (mine) {
    std::free(text);
    state().handedString = nullptr;
  }
}
#ifndef FAKE_WITHOUT_FREE_BYTES
// Compiled out when FAKE_WITHOUT_FREE_BYTES is defined, which gives the variant that has
// engine_render_flac but no free_bytes.
FAKE_EXPORT void free_bytes(std::uint8_t* data, std::uint32_t length) {
  const bool mine =
      data != nullptr && data == state().handedBytes && length == state().handedLength;
  record("free_bytes %u %s", length, mine ? "ok" : "foreign");
  if (mine) {
    std::free(data);
    state().handedBytes = nullptr;
  }
}
#endif
