// The JSON text form of a sound graph.
#pragma once

#include <string>
#include <string_view>

#include "engine/graph/sound_graph.h"

namespace tonalith {

// Pretty-printed document text; never fails. Parameters are written in the
// ParamMap's insertion order, so the same graph always gives the same text.
std::string to_json(const SoundGraph& graph);

// Reads a document. On success fills `out` and returns true; on any violation
// returns false, leaves `out` untouched and, when given, sets `error`.
// A parameter name given twice keeps its first place and its last value.
bool from_json(std::string_view text, SoundGraph& out, std::string* error = nullptr);

}  // namespace tonalith
