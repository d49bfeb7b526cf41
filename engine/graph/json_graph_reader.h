// Streaming reader of the sound graph document: the JSON lexer reports
// tokens, and a bounded stack of schema frames checks each one as it comes,
// so skipped values are never stored and nesting costs no recursion.
#pragma once

#include <string>
#include <string_view>

#include "engine/graph/sound_graph.h"

namespace tonalith {

// Arrays and objects nest at most this deep; the graph object is level 1.
inline constexpr int kMaxDocumentDepth = 127;

bool read_graph_document(std::string_view text, SoundGraph& out, std::string* error);

}  // namespace tonalith
