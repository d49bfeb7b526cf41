// Shared helpers of the interface tests. Every test runs in a fresh process
// (ctest runs each case alone), so process-wide state starts empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graph/document.h"
#include "engine/graph/sound_graph.h"
#include "tonalith/tonalith.h"

namespace ffi_test {

// A sine oscillator into a low-pass filter: no noise or drift, so every
// rendering of it is identical.
inline std::string tone_document(float frequency = 440.0f) {
  tonalith::SoundGraph g;
  tonalith::GraphNode osc;
  osc.id = 0;
  osc.kind = tonalith::NodeKind::make_oscillator({});
  osc.params.set("frequency", frequency);
  osc.params.set("amplitude", 0.5f);
  tonalith::GraphNode filter;
  filter.id = 1;
  filter.kind = tonalith::NodeKind::make_filter(tonalith::FilterType::LowPass);
  filter.params.set("cutoff", 3000.0f);
  g.nodes = {osc, filter};
  g.connect(0, "out", 1, "in", tonalith::ConnectionKind::Audio);
  g.seed = 7;
  return tonalith::to_json(g);
}

inline std::string exported_text() {
  char* text = engine_export_graph();
  if (text == nullptr) return "<null>";
  std::string copy(text);
  free_string(text);
  return copy;
}

inline std::vector<float> render(float seconds, std::uint32_t capacity,
                                 std::int32_t* result = nullptr) {
  std::vector<float> buffer(capacity, 0.0f);
  const std::int32_t n = engine_render(seconds, buffer.data(), capacity);
  if (result != nullptr) *result = n;
  buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buffer;
}

}  // namespace ffi_test
