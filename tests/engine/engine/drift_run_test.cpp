// Drifts next to each other in the execution order render together; one
// that another drift of the run modulates must still see that drift's
// output of the same block.
#include <gtest/gtest.h>

#include "engine/nodes/dsp_math.h"
#include "engine/nodes/modulator.h"
#include "tests/engine/engine/graph_builder.h"

namespace tonalith {
namespace {

using namespace testing_support;

TEST(GraphEngineDriftRun, DriftModulatedByTheDriftBeforeItSeesItsBlock) {
  SoundGraph g;
  const auto source = add(g, make_node(unit(Tag::Drift), {{"rate", 5.0f}, {"depth", 0.8f}}));
  const auto target = add(g, make_node(unit(Tag::Drift), {{"rate", 1.0f}}));
  const auto other = add(g, make_node(unit(Tag::Drift), {{"rate", 2.0f}}));
  control(g, source, target, "rate");
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  ASSERT_EQ(engine.exec_order(), (std::vector<std::uint32_t>{source, other, target}));

  for (int block = 0; block < 3; ++block) {
    render(engine, 512);
    float sum = 0.0f;
    for (float x : engine.nodes()[source].buffer) sum += x;
    const float mean = sum / 512.0f;
    ASSERT_NE(mean, 0.0f);
    const float rate = dsp::clamp(1.0f * (1.0f + mean), 0.01f, 100.0f);
    const auto& drift = static_cast<const Drift&>(engine.node(target));
    EXPECT_EQ(drift.period(), dsp::max(1.0f / dsp::clamp(rate, 0.01f, 20.0f), 0.05f));
  }
}

}  // namespace
}  // namespace tonalith
