// FM voices render side by side in SIMD lanes, deferred to the position of
// the group's last voice. Each voice must still give the samples it gives
// alone, and a node that reads a voice must see that voice's block.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/graph/runtime_graph.h"
#include "engine/nodes/fm.h"
#include "tests/engine/engine/graph_builder.h"

namespace tonalith {
namespace {

using namespace testing_support;

GraphNode fm_node(float frequency, float op1_depth) {
  return make_node(unit(Tag::FmVoice), {{"frequency", frequency},
                                        {"mod_depth", 1.5f},
                                        {"op1_depth", op1_depth},
                                        {"op2_ratio", 2.76f},
                                        {"feedback", 0.2f}});
}

std::unique_ptr<RuntimeGraph> runtime(const SoundGraph& g) {
  return build_runtime_graph(std::make_shared<const SoundGraph>(g), 48000.0f, 512, 512);
}

// The voice groups as lists of nodes, in the order they render.
std::vector<std::vector<std::uint32_t>> groups(const RuntimeGraph& r) {
  std::vector<std::vector<std::uint32_t>> out;
  for (std::size_t p = 0; p < r.exec_order.size(); ++p)
    if (r.fm_group_offsets[p] != r.fm_group_offsets[p + 1])
      out.emplace_back(r.fm_group_nodes.begin() + r.fm_group_offsets[p],
                       r.fm_group_nodes.begin() + r.fm_group_offsets[p + 1]);
  return out;
}

TEST(GraphEngineFmGroups, WhichVoicesRenderTogether) {
  using Groups = std::vector<std::vector<std::uint32_t>>;
  {
    SoundGraph g;  // four independent voices
    for (int v = 0; v < 4; ++v) add(g, fm_node(100.0f * (v + 1), 1.0f));
    EXPECT_EQ(groups(*runtime(g)), (Groups{{0, 1, 2, 3}}));
  }
  {
    SoundGraph g;  // a filter that reads voice 0 runs between the voices
    const auto a = add(g, fm_node(110.0f, 1.0f));
    const auto filter = add(g, make_node(NodeKind::make_filter(FilterType::LowPass)));
    const auto lfo = add(g, make_node(NodeKind::make_lfo(LfoShape::Sine), {{"rate", 2.0f}}));
    const auto b = add(g, fm_node(220.0f, 1.0f));
    const auto c = add(g, fm_node(330.0f, 1.0f));
    audio(g, a, filter);
    control(g, lfo, filter, "cutoff");  // puts the filter after the lfo
    control(g, lfo, b, "amplitude");
    control(g, lfo, c, "amplitude");
    const auto r = runtime(g);
    ASSERT_EQ(r->exec_order, (std::vector<std::uint32_t>{a, lfo, filter, b, c}));
    EXPECT_EQ(groups(*r), (Groups{{b, c}}));
  }
  {
    SoundGraph g;  // a voice modulated by another voice: never in its group
    const auto a = add(g, fm_node(110.0f, 1.0f));
    const auto b = add(g, fm_node(220.0f, 1.0f));
    const auto c = add(g, fm_node(330.0f, 1.0f));
    const auto d = add(g, fm_node(440.0f, 1.0f));
    control(g, a, c, "mod_depth");
    const auto r = runtime(g);
    ASSERT_EQ(r->exec_order, (std::vector<std::uint32_t>{a, b, d, c}));
    EXPECT_EQ(groups(*r), (Groups{{a, b, d}}));
  }
  {
    SoundGraph g;  // in a cycle a voice's modulation source runs after it
    const auto a = add(g, fm_node(110.0f, 1.0f));
    const auto b = add(g, fm_node(220.0f, 1.0f));
    const auto filter = add(g, make_node(NodeKind::make_filter(FilterType::LowPass)));
    audio(g, b, filter);
    control(g, filter, b, "frequency");
    const auto r = runtime(g);
    ASSERT_EQ(r->exec_order, (std::vector<std::uint32_t>{a, b, filter}));
    EXPECT_TRUE(groups(*r).empty());
  }
}

// Every voice of a group gives exactly the samples of the same voice
// rendered alone, block after block.
TEST(GraphEngineFmGroups, GroupedVoicesRenderAsAlone) {
  SoundGraph g;
  for (int v = 0; v < 6; ++v)
    add(g, fm_node(97.0f * static_cast<float>(v + 1), 0.4f * static_cast<float>(v)));
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  std::vector<FmVoice> alone;
  for (const GraphNode& node : g.nodes) {
    FmVoice& voice = alone.emplace_back(48000.0f, *node.params.find("frequency"));
    for (const auto& [name, value] : node.params) voice.set_param(name, value);
  }
  for (std::size_t frames : {512u, 77u, 1024u}) {
    render(engine, frames);
    for (std::size_t v = 0; v < alone.size(); ++v) {
      std::vector<float> expected(frames);
      alone[v].process(nullptr, expected.data(), frames);
      ASSERT_EQ(engine.nodes()[v].buffer, expected) << "voice " << v << ", " << frames << " frames";
    }
  }
}

// A voice that another voice modulates sees that voice's block of this call.
TEST(GraphEngineFmGroups, ModulatedVoiceSeesTheBlockOfItsSource) {
  SoundGraph g;
  const auto a = add(g, fm_node(110.0f, 1.0f));
  const auto b = add(g, fm_node(220.0f, 1.0f));
  add(g, fm_node(330.0f, 1.0f));
  control(g, a, b, "mod_depth");
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  for (int block = 0; block < 3; ++block) {
    render(engine, 512);
    float sum = 0.0f;
    for (float x : engine.nodes()[a].buffer) sum += x * x;
    const float rms = std::sqrt(sum / 512.0f);
    ASSERT_GT(rms, 0.0f);
    const auto& voice = static_cast<const FmVoice&>(engine.node(b));
    EXPECT_EQ(voice.mod_depth(), 1.5f * (1.0f + rms)) << "block " << block;
  }
}

}  // namespace
}  // namespace tonalith
