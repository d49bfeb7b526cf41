// Variant names of the document, indexed by the enumerators' values.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/graph/sound_graph.h"

namespace tonalith::document_names {

// Each table's order must match its enum's values. name_of indexes by the value, and find casts
// the index back.
inline constexpr std::array<std::string_view, 13> kNodeKinds = {
    "Oscillator", "Noise", "Envelope", "Filter", "Distortion", "Delay",     "Reverb",
    "Limiter",    "Mixer", "Lfo",      "Drift",  "FmVoice",    "WaveFolder"};
// Pulse is index 4, the only wave that write_kind writes with a width payload.
inline constexpr std::array<std::string_view, 5> kWaves = {"Sine", "Square", "Saw", "Triangle",
                                                           "Pulse"};
inline constexpr std::array<std::string_view, 3> kNoises = {"White", "Pink", "Brown"};
inline constexpr std::array<std::string_view, 2> kFilters = {"LowPass", "HighPass"};
// This table has its own order: Triangle is 1 here but 3 in kWaves.
inline constexpr std::array<std::string_view, 4> kLfoShapes = {"Sine", "Triangle", "Square", "Saw"};
inline constexpr std::array<std::string_view, 2> kConnectionKinds = {"Audio", "Control"};

template <typename Enum, std::size_t N>
constexpr std::string_view name_of(const std::array<std::string_view, N>& names, Enum value) {
  // The enumerator's value must be below N.
  return names[static_cast<std::size_t>(value)];
}

// Exact, case-sensitive lookup.
template <typename Enum, std::size_t N>
std::optional<Enum> find(const std::array<std::string_view, N>& names, std::string_view name) {
  // The first exact match wins; its index becomes the enumerator.
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

// Whether the node kind carries a payload (written as an object, never a bare name).
constexpr bool has_payload(NodeKind::Tag tag) {
  // These four kinds are the ones write_kind writes as {"Kind": variant} objects rather than as
  // bare names.
  return tag == NodeKind::Tag::Oscillator || tag == NodeKind::Tag::Noise ||
         tag == NodeKind::Tag::Filter || tag == NodeKind::Tag::Lfo;
}

}  // namespace tonalith::document_names
