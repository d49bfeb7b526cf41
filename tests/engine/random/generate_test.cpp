/*
 * Checks generate_random_graph, which builds a sound graph of sources, effects and modulators from
 * a seed, a voice count and a loop-or-open mode. Two golden graphs pin the exact node kinds,
 * connection order and parameter values for seed 0. Property tests check determinism, the empty
 * case, pan placement per voice, and structural rules over 3200 generated graphs. check_invariants
 * and check_noise_filtered walk nodes and connections in list order and rely on each node's id
 * equalling its index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graph/random.h"

namespace tonalith {
namespace {

using Tag = NodeKind::Tag;

// Returns NaN for a missing parameter, so the caller's comparison fails as well as the failure
// recorded here.
float param(const GraphNode& node, const char* name) {
  const float* value = node.params.find(name);
  EXPECT_NE(value, nullptr) << "missing " << name << " on node " << node.id;
  return value ? *value : NAN;
}

struct Edge {
  std::uint32_t from, to;
  std::string port;
};

// Connections are compared position by position; every edge leaves from port "out", and only edges
// into port "in" are audio, the rest control.
void expect_connections(const SoundGraph& g, const std::vector<Edge>& expected) {
  ASSERT_EQ(g.connections.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const Connection& c = g.connections[k];
    SCOPED_TRACE("connection " + std::to_string(k));
    EXPECT_EQ(c.from_node, expected[k].from);
    EXPECT_EQ(c.to_node, expected[k].to);
    EXPECT_EQ(c.to_port, expected[k].port);
    EXPECT_EQ(c.from_port, "out");
    EXPECT_EQ(c.kind, expected[k].port == "in" ? ConnectionKind::Audio : ConnectionKind::Control);
  }
}

TEST(GenerateRandomGraph, SeedZeroFourVoicesLoop) {
  const SoundGraph g = generate_random_graph(0, 4, false);
  EXPECT_EQ(g.seed, 0u);

  // Four voices give four sources, FmVoice at 0, 4 and 9 and pink Noise at 12, each followed by
  // its effect chain and LFOs.
  const std::vector<NodeKind> kinds{
      NodeKind::unit(Tag::FmVoice),
      NodeKind::make_lfo(LfoShape::Saw),
      NodeKind::unit(Tag::WaveFolder),
      NodeKind::unit(Tag::Delay),
      NodeKind::unit(Tag::FmVoice),
      NodeKind::unit(Tag::WaveFolder),
      NodeKind::make_filter(FilterType::LowPass),
      NodeKind::make_lfo(LfoShape::Sine),
      NodeKind::make_lfo(LfoShape::Sine),
      NodeKind::unit(Tag::FmVoice),
      NodeKind::make_lfo(LfoShape::Triangle),
      NodeKind::unit(Tag::WaveFolder),
      NodeKind::make_noise(NoiseType::Pink),
      NodeKind::make_lfo(LfoShape::Saw),
      NodeKind::unit(Tag::WaveFolder),
      NodeKind::make_filter(FilterType::LowPass),
      NodeKind::make_lfo(LfoShape::Saw),
      NodeKind::unit(Tag::Reverb),
      NodeKind::make_lfo(LfoShape::Square),
  };
  ASSERT_EQ(g.nodes.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(g.nodes[i].kind, kinds[i]) << "node " << i;
    EXPECT_EQ(g.nodes[i].id, i);
  }

  // The last edge, 17 into 11's frequency, joins the reverb ending the fourth chain to the wave
  // folder ending the third; it is the closing cross-modulation that check_invariants allows.
  expect_connections(g, {{1, 0, "mod_depth"},
                         {0, 2, "in"},
                         {2, 3, "in"},
                         {4, 5, "in"},
                         {5, 6, "in"},
                         {7, 6, "cutoff"},
                         {8, 4, "frequency"},
                         {10, 9, "mod_depth"},
                         {9, 11, "in"},
                         {13, 12, "mod_depth"},
                         {12, 14, "in"},
                         {14, 15, "in"},
                         {16, 15, "cutoff"},
                         {15, 17, "in"},
                         {18, 12, "frequency"},
                         {17, 11, "frequency"}});

  // Exact single-precision values: a fused multiply-add would move them.
  EXPECT_EQ(param(g.nodes[0], "frequency"), 1771.61975f);
  EXPECT_EQ(param(g.nodes[0], "op1_ratio"), 4.0f);
  EXPECT_EQ(param(g.nodes[0], "op2_ratio"), 2.0f);
  EXPECT_EQ(param(g.nodes[0], "op3_ratio"), 3.0f);
  EXPECT_EQ(param(g.nodes[4], "frequency"), 106.805954f);
}

TEST(GenerateRandomGraph, SeedZeroOneVoiceLoop) {
  const SoundGraph g = generate_random_graph(0, 1, false);
  // With one voice there is a single source, brown Noise, at pan 0.5, and no cross-modulation
  // edge.
  const std::vector<NodeKind> kinds{
      NodeKind::make_noise(NoiseType::Brown), NodeKind::make_lfo(LfoShape::Square),
      NodeKind::make_filter(FilterType::HighPass), NodeKind::make_lfo(LfoShape::Square)};
  ASSERT_EQ(g.nodes.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i)
    EXPECT_EQ(g.nodes[i].kind, kinds[i]) << "node " << i;

  EXPECT_EQ(param(g.nodes[0], "amplitude"), 0.368290097f);
  EXPECT_EQ(param(g.nodes[0], "pan"), 0.5f);
  EXPECT_FALSE(g.nodes[0].params.contains("frequency"));
  EXPECT_EQ(param(g.nodes[1], "rate"), 0.178239927f);
  EXPECT_EQ(param(g.nodes[2], "cutoff"), 544.655518f);
  EXPECT_EQ(param(g.nodes[3], "rate"), 0.0292034317f);
  expect_connections(g, {{1, 0, "mod_depth"}, {0, 2, "in"}, {3, 0, "frequency"}});
}

// Centres spread evenly from 0.1 to 0.9 in steps of 0.8 / 3 for four voices; the expected values
// are single-precision results, e.g. 0.90000004 rather than 0.9.
TEST(GenerateRandomGraph, PanCentresOfFourVoices) {
  EXPECT_EQ(voice_pan_centre(0, 4), 0.1f);
  EXPECT_EQ(voice_pan_centre(1, 4), 0.36666667f);
  EXPECT_EQ(voice_pan_centre(2, 4), 0.63333338f);
  EXPECT_EQ(voice_pan_centre(3, 4), 0.90000004f);
}

// Zero voices give no nodes or connections in either mode, but the seed is still recorded.
TEST(GenerateRandomGraph, ZeroVoicesGiveAnEmptyGraphWithTheSeed) {
  for (bool open : {false, true}) {
    const SoundGraph g = generate_random_graph(0xDEADBEEFCAFEull, 0, open);
    EXPECT_TRUE(g.nodes.empty());
    EXPECT_TRUE(g.connections.empty());
    EXPECT_EQ(g.seed, 0xDEADBEEFCAFEull);
  }
}

TEST(GenerateRandomGraph, SameArgumentsGiveEqualGraphs) {
  // Includes the largest 32-bit and 64-bit seeds; each must reproduce exactly and be stored
  // unchanged.
  for (std::uint64_t seed : {0ull, 1ull, 4294967295ull, 0xFFFFFFFFFFFFFFFFull}) {
    for (bool open : {false, true}) {
      const SoundGraph a = generate_random_graph(seed, 4, open);
      const SoundGraph b = generate_random_graph(seed, 4, open);
      EXPECT_EQ(a, b) << "seed " << seed << " open " << open;
      EXPECT_EQ(a.seed, seed);
    }
  }
}

// The first node, a source in the golden graphs above, must be the same in both modes, so the
// draws made before it cannot depend on the mode.
TEST(GenerateRandomGraph, ModesAgreeUpToTheFirstSource) {
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    const SoundGraph loop = generate_random_graph(seed, 4, false);
    const SoundGraph open = generate_random_graph(seed, 4, true);
    EXPECT_EQ(loop.nodes.front(), open.nodes.front()) << "seed " << seed;
  }
}

// Lfo and Drift nodes are the modulators, which the cross-modulation edge must not use at either
// end.
bool is_modulator(const GraphNode& n) {
  return n.kind.tag == Tag::Lfo || n.kind.tag == Tag::Drift;
}

// Checks the structure every generated graph must have.
void check_invariants(const SoundGraph& g, std::uint32_t voices, bool open) {
  const std::size_t n = g.nodes.size();
  std::size_t sources = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const GraphNode& node = g.nodes[i];
    ASSERT_EQ(node.id, i);
    switch (node.kind.tag) {
      case Tag::Oscillator:
      case Tag::FmVoice:
      case Tag::Noise: {
        ++sources;
        const float pan = param(node, "pan");
        if (voices == 1) {
          EXPECT_EQ(pan, 0.5f);
        } else {
          // sources - 1 is this source's voice index, so the k-th source must sit within 0.08 of
          // voice k's centre.
          const float centre = voice_pan_centre(static_cast<std::uint32_t>(sources - 1), voices);
          EXPECT_LT(std::fabs(pan - centre), 0.08f);
        }
        if (node.kind.tag == Tag::Noise) {
          EXPECT_FALSE(node.params.contains("frequency"));
        }
        if (node.kind.tag == Tag::Oscillator &&
            node.kind.oscillator.wave == OscillatorType::Wave::Pulse) {
          EXPECT_GE(node.kind.oscillator.width, 0.1f);
          EXPECT_LT(node.kind.oscillator.width, 0.9f);
        }
        break;
      }
      case Tag::Drift:
        EXPECT_TRUE(open) << "drift in loop mode at " << i;
        break;
      case Tag::Lfo:
        // In open mode every LFO is a square with depth exactly 1.
        if (open) {
          EXPECT_EQ(node.kind.lfo, LfoShape::Square) << "node " << i;
          EXPECT_EQ(param(node, "depth"), 1.0f);
        }
        break;
      case Tag::WaveFolder:
      case Tag::Filter:
      case Tag::Delay:
      case Tag::Reverb:
        break;
      // Any other tag fails, so a new kind must be added to this switch before graphs using it can
      // pass.
      default:
        ADD_FAILURE() << "unexpected kind at " << i;
    }
  }
  EXPECT_EQ(sources, voices);

  // Each connection but the closing cross-modulation involves the node
  // appended just before it, so the newest endpoint strictly grows; the
  // cross-modulation joins two existing chain ends.
  std::uint32_t newest = 0;
  // newest starts at 0, so the first connection is exempt; in the four-voice golden graph, edge
  // {18, 12} raises newest to 18 and the following {17, 11} tops at 17, which makes it the closing
  // cross-modulation and so the last edge.
  for (std::size_t k = 0; k < g.connections.size(); ++k) {
    const Connection& c = g.connections[k];
    ASSERT_LT(c.from_node, n);
    ASSERT_LT(c.to_node, n);
    EXPECT_EQ(c.from_port, "out");
    const std::uint32_t top = std::max(c.from_node, c.to_node);
    if (k > 0 && top <= newest) {
      EXPECT_EQ(k, g.connections.size() - 1) << "connection " << k << " reaches no new node";
      EXPECT_GT(voices, 1u);
      EXPECT_EQ(c.to_port, "frequency");
      EXPECT_NE(c.from_node, c.to_node);
      EXPECT_FALSE(is_modulator(g.nodes[c.from_node]));
      EXPECT_FALSE(is_modulator(g.nodes[c.to_node]));
    }
    newest = std::max(newest, top);
    if (c.kind == ConnectionKind::Audio) {
      EXPECT_EQ(c.to_port, "in");
    } else if (open && g.nodes[c.from_node].kind.tag == Tag::Lfo) {
      EXPECT_EQ(c.to_port, "amplitude");
    }
  }
}

// Every Noise voice runs through a Filter: follow its audio chain.
void check_noise_filtered(const SoundGraph& g) {
  // For each noise node the walk follows the first audio edge leaving the current node and stops
  // where none leaves; passing any Filter on the way counts.
  for (std::uint32_t i = 0; i < g.nodes.size(); ++i) {
    if (g.nodes[i].kind.tag != Tag::Noise) continue;
    bool filtered = false;
    std::uint32_t at = i;
    // Noise 12 in the four-voice golden graph walks to 14, then 15, a filter, then 17, where the
    // walk ends.
    for (bool moved = true; moved;) {
      moved = false;
      for (const Connection& c : g.connections) {
        if (c.kind == ConnectionKind::Audio && c.from_node == at) {
          at = c.to_node;
          filtered |= g.nodes[at].kind.tag == Tag::Filter;
          moved = true;
          break;
        }
      }
    }
    EXPECT_TRUE(filtered) << "noise source " << i;
  }
}

TEST(GenerateRandomGraph, InvariantsOverManySeeds) {
  for (std::uint64_t seed = 0; seed < 400; ++seed) {
    for (bool open : {false, true}) {
      for (std::uint32_t voices : {1u, 2u, 4u, 7u}) {
        // Seeds are multiplied by 2654435761, so the tested seeds are not 400 consecutive
        // integers.
        const SoundGraph g = generate_random_graph(seed * 2654435761ull, voices, open);
        SCOPED_TRACE("seed " + std::to_string(seed) + " voices " + std::to_string(voices) +
                     (open ? " open" : " loop"));
        check_invariants(g, voices, open);
        check_noise_filtered(g);
        // HasFailure covers the whole test so far, so the loops stop after the first failing graph
        // instead of repeating the same report.
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace tonalith
