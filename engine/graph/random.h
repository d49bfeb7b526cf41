// Random generation and mutation of sound graphs. Both are exactly
// reproducible from their seed (for mutation: given the parameter order).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graph/random_stream.h"
#include "engine/graph/sound_graph.h"

namespace tonalith {

// Builds a graph of `voices` source voices, each with its effect chain and
// modulators. Loop mode (open == false) modulates with periodic LFOs only;
// open mode mostly with drift nodes.
SoundGraph generate_random_graph(std::uint64_t seed, std::uint32_t voices, bool open);

// Centre of voice i of `voices` (two or more) before its jitter, spread
// over [0.1, 0.9] in single precision.
float voice_pan_centre(std::uint32_t i, std::uint32_t voices);

// Appends a modulator holding "rate" and "depth": a Drift (no draw), or an
// Lfo whose shape takes one draw. Returns its index, which is also its id.
std::uint32_t add_mod_source(std::vector<GraphNode>& nodes, RandomStream& rng, bool drift,
                             float rate, float depth);

// A copy of `graph` whose parameters other than "pan" are each scaled, with
// probability amount * 0.6, by a factor in [1 - amount, 1 + amount) and then
// clamped to [0.001, 20000]. The copy carries `seed`. Supported amounts:
// 0 <= amount * 0.6 < 1.
SoundGraph mutate_graph(const SoundGraph& graph, std::uint64_t seed, float amount);

}  // namespace tonalith
