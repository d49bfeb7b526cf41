// Reads arbitrary bytes as a sound graph document. Beyond not crashing, a
// graph that reads must write a text that reads back into an equal graph and
// writes again to the same text; a failed read must leave its output alone.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/graph/document.h"

namespace {

bool all_floats_finite(const tonalith::SoundGraph& graph) {
  for (const tonalith::GraphNode& node : graph.nodes) {
    if (node.kind.tag == tonalith::NodeKind::Tag::Oscillator &&
        node.kind.oscillator.wave == tonalith::OscillatorType::Wave::Pulse &&
        !std::isfinite(node.kind.oscillator.width))
      return false;
    for (const auto& [name, value] : node.params)
      if (!std::isfinite(value)) return false;
  }
  return true;
}

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "document invariant broken: %s\n", what);
  std::abort();
}

tonalith::SoundGraph sentinel() {
  tonalith::SoundGraph graph;
  graph.seed = 0x5e57;
  graph.connect(1, "sentinel", 2, "in", tonalith::ConnectionKind::Control);
  return graph;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tonalith::SoundGraph first = sentinel();
  std::string error;
  if (!tonalith::from_json(text, first, &error)) {
    check(first == sentinel(), "failed read changed its output");
    check(!error.empty(), "failed read without an error");
    return 0;
  }

  const std::string written = tonalith::to_json(first);
  tonalith::SoundGraph second = sentinel();
  const bool read_back = tonalith::from_json(written, second, &error);
  if (!all_floats_finite(first)) {
    check(!read_back, "null for a non-finite float read back");
    return 0;
  }
  check(read_back, "written text does not read back");
  check(second == first, "graph read back differs");
  check(tonalith::to_json(second) == written, "text written again differs");
  return 0;
}
