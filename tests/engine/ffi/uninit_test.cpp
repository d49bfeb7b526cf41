// Before the first engine_init: its own executable, since any earlier test
// in the process would have created the engine.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ffi_fixture.h"

namespace {

// Passed wherever a name is taken; each such call must stop at the UTF-8 check and return -2.
const char kBadUtf8[] = "master_\xFF";

// Each case expects the argument checks (null pointer, zero size, bad UTF-8, malformed document)
// to answer first, and the missing engine only after them. The missing engine gives -1 from load,
// generate, mutate and the setters, but -2 from waveform, render and render_flac, so the same code
// means different things per call. Play and pause return 0.
TEST(BeforeInit, EveryFunctionReportsTheMissingEngineAfterItsOwnChecks) {
  const std::string doc = ffi_test::tone_document();
  // Sentinels: the 1s in buf, data pointing at buf and len 77 are checked after all calls, to show
  // that no failing call wrote through its outputs.
  float buf[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  std::uint8_t* data = reinterpret_cast<std::uint8_t*>(buf);
  std::uint32_t len = 77;
  struct Case {
    const char* what;
    // std::function lets capturing and non-capturing lambdas share one table.
    std::function<std::int32_t()> call;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"load NULL", [] { return engine_load_graph_json(nullptr); }, -1},
      {"load bad UTF-8", [] { return engine_load_graph_json(kBadUtf8); }, -2},
      {"load malformed", [] { return engine_load_graph_json("{\"nodes\": ["); }, -3},
      {"load {}", [] { return engine_load_graph_json("{}"); }, -3},
      {"load valid", [&] { return engine_load_graph_json(doc.c_str()); }, -1},
      {"generate", [] { return engine_generate_random(1, 4, 0); }, -1},
      {"mutate", [] { return engine_mutate(1, 0.3f); }, -1},
      {"set_param NULL", [] { return engine_set_param(0, nullptr, 1.0f); }, -1},
      {"set_param bad UTF-8", [] { return engine_set_param(0, kBadUtf8, 1.0f); }, -2},
      {"set_param", [] { return engine_set_param(0, "frequency", 1.0f); }, -1},
      {"global NULL", [] { return engine_set_global_param(nullptr, 1.0f); }, -1},
      {"global bad UTF-8", [] { return engine_set_global_param(kBadUtf8, 1.0f); }, -2},
      {"global", [] { return engine_set_global_param("master_volume", 0.5f); }, -1},
      {"waveform NULL", [] { return engine_get_waveform(nullptr, 4); }, -1},
      {"waveform 0 points", [&] { return engine_get_waveform(buf, 0); }, -1},
      {"waveform", [&] { return engine_get_waveform(buf, 4); }, -2},
      {"render NULL", [] { return engine_render(1.0f, nullptr, 8); }, -1},
      {"render capacity 0", [&] { return engine_render(1.0f, buf, 0); }, -1},
      {"render", [&] { return engine_render(1.0f, buf, 8); }, -2},
      {"flac data NULL", [&] { return engine_render_flac(1.0f, nullptr, &len); }, -1},
      {"flac len NULL", [&] { return engine_render_flac(1.0f, &data, nullptr); }, -1},
      {"flac", [&] { return engine_render_flac(1.0f, &data, &len); }, -2},
      {"play", [] { return engine_play(); }, 0},
      {"pause", [] { return engine_pause(); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;

  // These calls return no status code: with no engine, export must give null and the level must be
  // 0.
  EXPECT_EQ(engine_export_graph(), nullptr);
  EXPECT_EQ(engine_get_level(), 0.0f);
  engine_reset();  // nothing to reset, must not fail

  for (float v : buf) EXPECT_EQ(v, 1.0f) << "a failing call wrote to the caller's buffer";
  EXPECT_EQ(data, reinterpret_cast<std::uint8_t*>(buf));
  EXPECT_EQ(len, 77u);
}

}  // namespace
