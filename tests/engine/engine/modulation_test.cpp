/*
 * Checks control edges. A source's block is reduced to one number: the mean for an Lfo or a drift,
 * the RMS for an oscillator. That number sets a named port on the target, and each block starts
 * again from the value the port had at load. A parameterised table covers each port's mapping,
 * clamping and missing base. Separate tests cover the master_pitch and master_rhythm globals,
 * which of two edges into one port wins, a source caught in a cycle, and drift. Each test builds
 * its graph with the shared builder helpers, loads it into a 48 kHz engine and renders 64-frame
 * blocks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/nodes/biquad_filter.h"
#include "engine/nodes/delay_line.h"
#include "engine/nodes/distortion.h"
#include "engine/nodes/fm.h"
#include "engine/nodes/modulator.h"
#include "engine/nodes/oscillator.h"
#include "engine/nodes/reverb.h"
#include "tests/engine/engine/graph_builder.h"

namespace tonalith {
namespace {

using namespace testing_support;

// Sources whose 64-frame block reduces to a known value: a slow square Lfo
// holds +depth for the whole block (mean = depth); a square oscillator of
// exactly one period per block is +amplitude for half of it and -amplitude
// for the other half (mean 0, RMS = amplitude).
GraphNode lfo_with_mean(float mean) {
  return make_node(NodeKind::make_lfo(LfoShape::Square), {{"rate", 0.01f}, {"depth", mean}});
}
GraphNode oscillator_with_rms(float rms) {
  return make_node(square(), {{"frequency", 48000.0f / 64.0f}, {"amplitude", rms}});
}

// One row of the table: the kind of source and its value, the target node and the port its edge
// names, how to read the result back, and the value expected after a block.
struct ModulationCase {
  const char* name;
  bool modulator_source;  // Lfo (mean) or Oscillator (RMS)
  // This is the Lfo's mean or the oscillator's RMS, chosen by modulator_source.
  float v;
  GraphNode target;
  std::string port;
  // Reads from the running engine rather than the graph, so it sees the value the block set.
  std::function<float(const GraphEngine&)> read;
  float expected;
};

// Casts engine node 1, the target in every row, to the concrete node type and calls the getter. A
// wrong type makes the reference dynamic_cast throw std::bad_cast.
template <typename Node>
std::function<float(const GraphEngine&)> read(float (Node::*getter)() const) {
  return
      [getter](const GraphEngine& e) { return (dynamic_cast<const Node&>(e.node(1)).*getter)(); };
}

// Here op indexes operators(), so 0 reads op1_ratio and 1 reads op2_ratio.
std::function<float(const GraphEngine&)> read_op_ratio(std::size_t op) {
  return [op](const GraphEngine& e) {
    return dynamic_cast<const FmVoice&>(e.node(1)).operators()[op].ratio;
  };
}

// Pan is stored on the engine's per-node entry, not on the node object, so this reads nodes()
// rather than node().
float read_pan(const GraphEngine& e) {
  return e.nodes()[1].pan;
}

class ControlModulation : public testing::TestWithParam<ModulationCase> {};

TEST_P(ControlModulation, SetsThePortFromTheLoadTimeBase) {
  const ModulationCase& c = GetParam();
  SoundGraph g;
  add(g, c.modulator_source ? lfo_with_mean(c.v) : oscillator_with_rms(c.v));
  add(g, c.target);
  // The source is always node 0 and the target always node 1, matching what the readers cast.
  control(g, 0, 1, c.port);
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  // Rendering exactly 64 frames matches the block the sources were tuned for, so their mean and
  // RMS come out exact.
  render(engine, 64);
  EXPECT_FLOAT_EQ(c.read(engine), c.expected);
  // Block rate: a second block starts from the base again, not from the
  // value the first one set.
  render(engine, 64);
  EXPECT_FLOAT_EQ(c.read(engine), c.expected);
}

// kFm sets mod_depth 2 and op1_ratio 2, so an RMS of 0.5 yields 2 × 1.5 = 3 for either port.
const GraphNode kFm = make_node(unit(Tag::FmVoice), {{"mod_depth", 2.0f}, {"op1_ratio", 2.0f}});
const GraphNode kFmBare = make_node(unit(Tag::FmVoice));
const GraphNode kOsc440 = make_node(sine(), {{"frequency", 440.0f}});
const GraphNode kLowPass = make_node(NodeKind::make_filter(FilterType::LowPass));

// Worked values: 440 + 5 = 445 by mean and 440 × (1 + 0.5) = 660 by RMS. Frequency and op2_ratio
// keep their value when the node has no base for them. 23520 is 0.49 × 48000. Pan 0.5 + 0.75 is
// clamped to 1. A port that is unknown, or differs only in case, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Ports, ControlModulation,
    testing::Values(
        ModulationCase{"FrequencyByMean", true, 5.0f, kOsc440, "frequency",
                       read(&Oscillator::frequency), 445.0f},
        ModulationCase{"FrequencyByRms", false, 0.5f, kOsc440, "frequency",
                       read(&Oscillator::frequency), 660.0f},
        ModulationCase{"FrequencyClampedLow", true, -1000.0f, kOsc440, "frequency",
                       read(&Oscillator::frequency), 1.0f},
        ModulationCase{"FrequencyWithoutBaseUntouched", true, 5.0f, make_node(sine()), "frequency",
                       read(&Oscillator::frequency), 440.0f},
        ModulationCase{"ModDepthByMean", true, 1.0f, kFm, "mod_depth", read(&FmVoice::mod_depth),
                       3.0f},
        ModulationCase{"ModDepthByRms", false, 0.5f, kFm, "mod_depth", read(&FmVoice::mod_depth),
                       3.0f},
        ModulationCase{"ModDepthDefaultsToGlobal", true, 1.0f, kFmBare, "mod_depth",
                       read(&FmVoice::mod_depth), 2.0f},
        ModulationCase{"AmplitudeAroundEngineDefault", true, 0.5f, make_node(sine()), "amplitude",
                       read(&Oscillator::amplitude), 0.75f},
        ModulationCase{"AmplitudeByRms", false, 0.5f, make_node(sine(), {{"amplitude", 0.4f}}),
                       "amplitude", read(&Oscillator::amplitude), 0.6f},
        ModulationCase{"AmplitudeClamped", true, 4.0f, make_node(sine()), "amplitude",
                       read(&Oscillator::amplitude), 1.0f},
        ModulationCase{"Op1Ratio", false, 0.5f, kFm, "op1_ratio", read_op_ratio(0), 3.0f},
        ModulationCase{"Op2RatioWithoutBaseUntouched", true, 0.5f, kFm, "op2_ratio",
                       read_op_ratio(1), 3.01f},
        ModulationCase{"CutoffByMean", true, 1000.0f, kLowPass, "cutoff",
                       read(&BiquadFilter::cutoff), 2000.0f},
        ModulationCase{"CutoffByRms", false, 1.0f, kLowPass, "cutoff", read(&BiquadFilter::cutoff),
                       3000.0f},
        ModulationCase{
            "CutoffClampedHigh", false, 1.0f,
            make_node(NodeKind::make_filter(FilterType::LowPass), {{"cutoff", 20000.0f}}), "cutoff",
            read(&BiquadFilter::cutoff), 23520.0f},
        ModulationCase{"Rate", false, 0.5f,
                       make_node(NodeKind::make_lfo(LfoShape::Sine), {{"rate", 2.0f}}), "rate",
                       read(&Lfo::rate), 3.0f},
        ModulationCase{"DelayTime", true, 0.5f, make_node(unit(Tag::Delay), {{"delay_time", 0.5f}}),
                       "delay_time", read(&DelayLine::delay_time), 0.75f},
        ModulationCase{"DelayTimeDefault", true, 0.5f, make_node(unit(Tag::Delay)), "delay_time",
                       read(&DelayLine::delay_time), 0.45f},
        ModulationCase{"Fold", false, 0.5f, make_node(unit(Tag::WaveFolder)), "fold",
                       read(&WaveFolder::fold), 4.5f},
        ModulationCase{"MixAroundEngineDefault", true, 0.25f, make_node(unit(Tag::Distortion)),
                       "mix", read(&Distortion::mix), 0.55f},
        ModulationCase{"MixClamped", true, 5.0f, make_node(unit(Tag::Reverb)), "mix",
                       read(&Reverb::mix), 0.85f},
        ModulationCase{"Pan", false, 0.25f, make_node(sine()), "pan", read_pan, 0.75f},
        ModulationCase{"PanFromBaseClamped", true, 0.75f, make_node(sine(), {{"pan", 0.5f}}), "pan",
                       read_pan, 1.0f},
        ModulationCase{"UnknownPortIgnored", false, 1.0f, kLowPass, "resonance",
                       read(&BiquadFilter::q), 0.707f},
        ModulationCase{"CaseMattersForPorts", false, 1.0f, kLowPass, "Cutoff",
                       read(&BiquadFilter::cutoff), 1000.0f}),
    [](const testing::TestParamInfo<ModulationCase>& info) {
      // Uses each row's name as the test-name suffix, so a failure names the case.
      return std::string(info.param.name);
    });

TEST(ControlModulationGlobals, PitchAndRhythmEnterTheMapping) {
  SoundGraph g;
  add(g, lfo_with_mean(5.0f));
  add(g, make_node(sine(), {{"frequency", 440.0f}}));
  add(g, make_node(unit(Tag::Delay), {{"delay_time", 0.5f}}));
  add(g, make_node(NodeKind::make_lfo(LfoShape::Sine),
                   {{"rate", 2.0f}}));  // flagged: drives amplitude
  add(g, make_node(NodeKind::make_lfo(LfoShape::Sine), {{"rate", 2.0f}}));  // not flagged
  add(g, lfo_with_mean(0.5f));
  control(g, 0, 1, "frequency");
  control(g, 5, 2, "delay_time");
  control(g, 5, 3, "rate");
  control(g, 5, 4, "rate");
  // This edge is the only difference between nodes 3 and 4, and only node 3 has its rate scaled by
  // master_rhythm.
  control(g, 3, 1, "amplitude");
  GraphEngine engine(48000.0f, 512);
  engine.set_global_param("master_pitch", 2.0f);
  engine.set_global_param("master_rhythm", 2.0f);
  engine.load_graph(g);
  render(engine, 64);
  // With master_pitch 2, the frequency is 440 × 2 + 5 = 885.
  EXPECT_FLOAT_EQ(dynamic_cast<const Oscillator&>(engine.node(1)).frequency(), 885.0f);
  // The DelayTime case gives 0.5 × (1 + 0.5) = 0.75, and master_rhythm 2 halves it to 0.375.
  EXPECT_FLOAT_EQ(dynamic_cast<const DelayLine&>(engine.node(2)).delay_time(), 0.375f);
  // 2 × (1 + 0.5) = 3, doubled by master_rhythm to 6.
  EXPECT_FLOAT_EQ(dynamic_cast<const Lfo&>(engine.node(3)).rate(), 6.0f);
  // The Lfo that drives no amplitude keeps 3.
  EXPECT_FLOAT_EQ(dynamic_cast<const Lfo&>(engine.node(4)).rate(), 3.0f);
}

TEST(ControlModulationRules, LaterConnectionToAPortWins) {
  SoundGraph g;
  add(g, lfo_with_mean(0.2f));
  add(g, lfo_with_mean(0.6f));
  add(g, make_node(sine(), {{"amplitude", 0.5f}}));
  control(g, 1, 2, "amplitude");
  control(g, 0, 2, "amplitude");  // later: 0.5 * (1 + 0.2), not 0.5 * (1 + 0.6)
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  render(engine, 64);
  EXPECT_FLOAT_EQ(dynamic_cast<const Oscillator&>(engine.node(2)).amplitude(), 0.6f);
}

TEST(ControlModulationRules, SourceThatHasNotRunYetReadsZero) {
  // 0 and 1 modulate each other: no order frees either, so 0 runs first and
  // reads the Lfo's zeroed buffer.
  SoundGraph g;
  add(g, make_node(sine(), {{"frequency", 440.0f}}));
  add(g, lfo_with_mean(5.0f));
  control(g, 1, 0, "frequency");
  control(g, 0, 1, "rate");
  GraphEngine engine(48000.0f, 512);
  // master_pitch 0.5 halves the base, and with the Lfo reading zero the frequency is 440 × 0.5 =
  // 220.
  engine.set_global_param("master_pitch", 0.5f);
  engine.load_graph(g);
  render(engine, 64);
  EXPECT_EQ(dynamic_cast<const Oscillator&>(engine.node(0)).frequency(), 220.0f);
  render(engine, 64);
  // The second block still gives 220, so node 0 again reads zero and not the Lfo's mean of 5.
  EXPECT_EQ(dynamic_cast<const Oscillator&>(engine.node(0)).frequency(), 220.0f);
}

TEST(ControlModulationRules, DriftIsReducedToItsMean) {
  SoundGraph g;
  // With depth 0 the drift's mean is zero, so 440 stays unchanged.
  add(g, make_node(unit(Tag::Drift), {{"depth", 0.0f}}));
  add(g, make_node(sine(), {{"frequency", 440.0f}}));
  control(g, 0, 1, "frequency");
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  render(engine, 64);
  EXPECT_EQ(dynamic_cast<const Oscillator&>(engine.node(1)).frequency(), 440.0f);

  SoundGraph g2;
  add(g2, make_node(unit(Tag::Drift), {{"depth", 1000.0f}}));
  add(g2, make_node(sine(), {{"frequency", 5000.0f}}));
  control(g2, 0, 1, "frequency");
  // The same engine is reloaded with a new graph, and the expected value is computed from the
  // drift's own rendered block.
  engine.load_graph(g2);
  render(engine, 64);
  const float mean = [&] {
    float sum = 0.0f;
    for (float x : engine.nodes()[0].buffer) sum += x;
    return sum / 64.0f;
  }();
  // The expected frequency is the base 5000 plus the drift's block mean.
  EXPECT_FLOAT_EQ(dynamic_cast<const Oscillator&>(engine.node(1)).frequency(), 5000.0f + mean);
}

}  // namespace
}  // namespace tonalith
