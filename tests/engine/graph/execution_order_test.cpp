/*
 * Tests for SoundGraph: execution_order() on small graphs of envelope nodes, plus ParamMap
 * ordering and equality and SoundGraph::connect. The parameterised cases each build a graph from a
 * node count and an edge list, then compare the whole order. They pin down the rules of that
 * order. Nodes with no unmet inputs go first, in index order, and are released breadth-first.
 * Audio and control edges both count as dependencies. Edges whose endpoints fall outside the node
 * range are dropped. Nodes caught in or behind a cycle are appended in index order.
 */
#include <gtest/gtest.h>

#include "engine/graph/sound_graph.h"

namespace tonalith {
namespace {

// One connection by node index; the kind decides which input port make_graph targets.
struct Edge {
  std::uint32_t from, to;
  ConnectionKind kind = ConnectionKind::Audio;
};

struct OrderCase {
  const char* name;
  std::uint32_t node_count;
  std::vector<Edge> edges;
  std::vector<std::uint32_t> expected;
};

// Every node gets id equal to its index and the same Envelope unit, so only the edges can affect
// the order. Audio edges go to port "in" and control edges to "frequency".
SoundGraph make_graph(std::uint32_t node_count, const std::vector<Edge>& edges) {
  SoundGraph g;
  for (std::uint32_t i = 0; i < node_count; ++i)
    g.nodes.push_back(GraphNode{i, NodeKind::unit(NodeKind::Tag::Envelope), {}});
  for (const Edge& e : edges)
    g.connect(e.from, "out", e.to, e.kind == ConnectionKind::Audio ? "in" : "frequency", e.kind);
  return g;
}

class ExecutionOrder : public testing::TestWithParam<OrderCase> {};

// Worked trace for "worked". Nodes 1 and 4 have no inputs. Releasing 1 frees 0, and 4 only partly
// unblocks 2. Once 0 runs, 2 is free, giving 1,4,0,2. Node 3 waits on itself, so it is appended
// last.
TEST_P(ExecutionOrder, FollowsKahnWithLeftoversInIndexOrder) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(make_graph(c.node_count, c.edges).execution_order(), c.expected);
}

using CK = ConnectionKind;
// Each case's name becomes the test-name suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecutionOrder,
    testing::Values(
        OrderCase{"worked", 5, {{4, 2, CK::Control}, {0, 2}, {1, 0}, {3, 3}}, {1, 4, 0, 2, 3}},
        OrderCase{"empty_with_connections", 0, {{0, 1}, {2, 2}}, {}},
        OrderCase{"no_connections", 4, {}, {0, 1, 2, 3}},
        OrderCase{"two_chains_breadth_first", 4, {{0, 2}, {1, 3}}, {0, 1, 2, 3}},
        OrderCase{"target_at_node_count_ignored", 3, {{1, 0}, {0, 3}}, {1, 2, 0}},
        OrderCase{"source_beyond_count_ignored", 2, {{7, 0}}, {0, 1}},
        OrderCase{"control_puts_modulator_first", 4, {{3, 0, CK::Control}}, {1, 2, 3, 0}},
        OrderCase{"cycle_and_dependants_last", 3, {{0, 1}, {1, 0}, {1, 2}}, {0, 1, 2}},
        OrderCase{"repeated_edge_released_once", 3, {{0, 1}, {0, 1}, {2, 0}}, {2, 0, 1}},
        OrderCase{"self_loop_blocks_node", 2, {{0, 0}, {0, 1}}, {0, 1}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The result holds vector positions, not the id field, so duplicate or reordered ids change
// nothing.
TEST(ExecutionOrder, IgnoresNodeIds) {
  SoundGraph g = make_graph(3, {{2, 0}, {0, 1}});
  const auto expected = g.execution_order();
  g.nodes[0].id = 9;
  g.nodes[1].id = 9;
  g.nodes[2].id = 0;
  EXPECT_EQ(g.execution_order(), expected);
  EXPECT_EQ(expected, (std::vector<std::uint32_t>{2, 0, 1}));
}

// Setting "b" again updates its value but keeps its first slot ahead of "a".
TEST(ParamMap, KeepsFirstPlaceAndLastValue) {
  ParamMap m;
  m.set("b", 1.0f);
  m.set("a", 2.0f);
  m.set("b", 3.0f);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m.begin()->first, "b");
  EXPECT_EQ(m.begin()->second, 3.0f);
  ParamMap other;
  other.set("a", 2.0f);
  other.set("b", 3.0f);
  EXPECT_EQ(m, other);  // equality ignores order
}

// Indices 5 and 6 and the port "nonsense" are stored as given, even with no nodes present.
TEST(SoundGraph, ConnectCopiesWithoutChecking) {
  SoundGraph g;
  g.connect(5, "out", 6, "nonsense", ConnectionKind::Control);
  ASSERT_EQ(g.connections.size(), 1u);
  EXPECT_EQ(g.connections[0], (Connection{5, "out", 6, "nonsense", ConnectionKind::Control}));
}

}  // namespace
}  // namespace tonalith
