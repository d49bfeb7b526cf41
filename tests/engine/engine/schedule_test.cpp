// The schedule a load compiles: single nodes, and batches of drifts or FM
// voices that render side by side, deferred to the position of the batch's
// last node. Each node of a batch must still give the samples it gives
// alone, and a node that reads a member must see that member's block.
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

// The batches of one kind as lists of nodes, in the order they render.
std::vector<std::vector<std::uint32_t>> batches(const RuntimeGraph& r, StepKind kind) {
  std::vector<std::vector<std::uint32_t>> out;
  for (const Step& step : r.schedule.steps)
    if (step.kind == kind) {
      const auto nodes = r.schedule.nodes_of(step);
      out.emplace_back(nodes.begin(), nodes.end());
    }
  return out;
}

std::vector<std::vector<std::uint32_t>> groups(const RuntimeGraph& r) {
  return batches(r, StepKind::FmBatch);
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

TEST(Schedule, StepsFollowTheExecutionOrder) {
  const auto kinds = [](const RuntimeGraph& r) {
    std::vector<std::pair<StepKind, std::vector<std::uint32_t>>> out;
    for (const Step& step : r.schedule.steps) {
      const auto nodes = r.schedule.nodes_of(step);
      out.emplace_back(step.kind, std::vector<std::uint32_t>(nodes.begin(), nodes.end()));
    }
    return out;
  };
  using Steps = std::vector<std::pair<StepKind, std::vector<std::uint32_t>>>;
  const auto drift = [](float rate) { return make_node(unit(Tag::Drift), {{"rate", rate}}); };
  {
    // Drifts batch only side by side: the oscillator between them ends the
    // first batch, and a drift modulated by a drift of a batch renders
    // after it.
    SoundGraph g;
    const auto a = add(g, drift(0.3f));
    const auto b = add(g, drift(0.4f));
    const auto tone = add(g, make_node(sine(), {{"frequency", 220.0f}}));
    const auto c = add(g, drift(0.5f));
    const auto d = add(g, drift(0.6f));
    const auto e = add(g, drift(0.7f));
    const auto fm1 = add(g, fm_node(110.0f, 1.0f));
    const auto fm2 = add(g, fm_node(220.0f, 1.0f));
    control(g, d, e, "rate");
    const auto r = runtime(g);
    ASSERT_EQ(r->exec_order, (std::vector<std::uint32_t>{a, b, tone, c, d, fm1, fm2, e}));
    EXPECT_EQ(kinds(*r), (Steps{{StepKind::DriftBatch, {a, b}},
                                {StepKind::Node, {tone}},
                                {StepKind::DriftBatch, {c, d}},
                                {StepKind::FmBatch, {fm1, fm2}},
                                {StepKind::Node, {e}}}));
  }
  {
    // More voices than one batch holds; an execution order naming a node
    // beyond the list gets no step for it.
    SoundGraph g;
    for (std::size_t v = 0; v < kLargestBatch + 2; ++v)
      add(g, fm_node(100.0f + static_cast<float>(v), 1.0f));
    const auto r = runtime(g);
    ASSERT_EQ(groups(*r).size(), 2u);
    EXPECT_EQ(groups(*r)[0].size(), kLargestBatch);
    EXPECT_EQ(groups(*r)[1], (std::vector<std::uint32_t>{8, 9}));
    r->exec_order.push_back(40);
    EXPECT_EQ(compile_schedule(*r).steps.size(), 2u);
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
