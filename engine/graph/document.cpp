/*
 * Writes a SoundGraph as JSON through JsonTextWriter, nodes first, then connections, then the
 * seed. Each node kind is written either as a bare name or as a one-key object naming its variant.
 * The Pulse oscillator's variant is itself an object holding its width. Reading is handed entirely
 * to read_graph_document.
 */
#include "engine/graph/document.h"

#include "engine/graph/document_names.h"
#include "engine/graph/json_graph_reader.h"
#include "engine/graph/json_text_writer.h"

namespace tonalith {
namespace {

namespace names = document_names;

// A payload enumeration: {"<Kind>": "<Variant>"}.
void write_named_payload(JsonTextWriter& w, NodeKind::Tag tag, std::string_view variant) {
  w.begin_object();
  w.key(names::name_of(names::kNodeKinds, tag));
  w.string(variant);
  w.end_object();
}

void write_kind(JsonTextWriter& w, const NodeKind& kind) {
  using Tag = NodeKind::Tag;
  switch (kind.tag) {
    case Tag::Oscillator:
      // Every oscillator wave except Pulse is a plain variant name, such as {"Oscillator": "Saw"}.
      if (kind.oscillator.wave != OscillatorType::Wave::Pulse) {
        write_named_payload(w, kind.tag, names::name_of(names::kWaves, kind.oscillator.wave));
        return;
      }
      // Pulse nests its width: {"Oscillator": {"Pulse": {"width": 0.5}}}.
      w.begin_object();
      w.key("Oscillator");
      w.begin_object();
      w.key("Pulse");
      w.begin_object();
      w.key("width");
      w.float32(kind.oscillator.width);
      w.end_object();
      w.end_object();
      w.end_object();
      return;
    case Tag::Noise:
      write_named_payload(w, kind.tag, names::name_of(names::kNoises, kind.noise));
      return;
    case Tag::Filter:
      write_named_payload(w, kind.tag, names::name_of(names::kFilters, kind.filter));
      return;
    case Tag::Lfo:
      write_named_payload(w, kind.tag, names::name_of(names::kLfoShapes, kind.lfo));
      return;
    // The kinds without a payload are written as a bare string, for example "Envelope".
    default:
      w.string(names::name_of(names::kNodeKinds, kind.tag));
      return;
  }
}

void write_node(JsonTextWriter& w, const GraphNode& node) {
  w.begin_object();
  w.key("id");
  w.unsigned_integer(node.id);
  w.key("kind");
  write_kind(w, node.kind);
  w.key("params");
  w.begin_object();
  // ParamMap's iteration order decides the key order, which keeps the output repeatable.
  for (const auto& [name, value] : node.params) {
    w.key(name);
    w.float32(value);
  }
  w.end_object();
  w.end_object();
}

void write_connection(JsonTextWriter& w, const Connection& c) {
  w.begin_object();
  w.key("from_node");
  w.unsigned_integer(c.from_node);
  w.key("from_port");
  w.string(c.from_port);
  w.key("to_node");
  w.unsigned_integer(c.to_node);
  w.key("to_port");
  w.string(c.to_port);
  w.key("kind");
  w.string(names::name_of(names::kConnectionKinds, c.kind));
  w.end_object();
}

}  // namespace

std::string to_json(const SoundGraph& graph) {
  JsonTextWriter w;
  w.begin_object();
  w.key("nodes");
  w.begin_array();
  for (const GraphNode& node : graph.nodes) {
    // Called before each array element, in both arrays.
    w.element();
    write_node(w, node);
  }
  w.end_array();
  w.key("connections");
  w.begin_array();
  for (const Connection& c : graph.connections) {
    w.element();
    write_connection(w, c);
  }
  w.end_array();
  w.key("seed");
  w.unsigned_integer(graph.seed);
  w.end_object();
  return w.take();
}

bool from_json(std::string_view text, SoundGraph& out, std::string* error) {
  // Parsing and validation all happen in read_graph_document.
  return read_graph_document(text, out, error);
}

}  // namespace tonalith
