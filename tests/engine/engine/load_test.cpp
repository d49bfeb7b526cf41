/*
 * Checks what GraphEngine holds after construction and after load_graph: per-node lists built from
 * the graph, one node object per kind with its parameters clamped, and rhythm flags on Lfos that
 * drive amplitude. The global tests cover the seven master values: each is clamped when stored,
 * and pitch, mod depth and rhythm are reapplied to nodes from their load-time bases rather than
 * from their current values. The remaining globals configure the master chain of saturation,
 * delays and filters, which starts at its own creation values until a global is set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/nodes/biquad_filter.h"
#include "engine/nodes/delay_line.h"
#include "engine/nodes/distortion.h"
#include "engine/nodes/envelope.h"
#include "engine/nodes/fm.h"
#include "engine/nodes/modulator.h"
#include "engine/nodes/oscillator.h"
#include "engine/nodes/reverb.h"
#include "tests/engine/engine/graph_builder.h"

namespace tonalith {
namespace {

using namespace testing_support;

TEST(GraphEngineLoad, FreshEngineHasTheStartingValues) {
  GraphEngine engine(48000.0f, 512);
  EXPECT_EQ(engine.node_count(), 0u);
  EXPECT_EQ(engine.loaded_graph(), nullptr);
  const GlobalParams g = engine.global_params();
  EXPECT_EQ(g.master_pitch, 1.0f);
  EXPECT_EQ(g.master_mod_depth, 1.0f);
  EXPECT_EQ(g.master_filter_cutoff, 1000.0f);
  EXPECT_EQ(g.master_feedback, 0.0f);
  EXPECT_EQ(g.master_drive, 1.0f);
  EXPECT_EQ(g.master_volume, 0.8f);
  EXPECT_EQ(g.master_rhythm, 1.0f);
  // The master chain runs at its creation values, not at the stored ones.
  EXPECT_EQ(engine.saturation().drive(), 2.0f);
  EXPECT_EQ(engine.delay_left().feedback(), 0.4f);
  EXPECT_EQ(engine.delay_right().delay_time(), 0.25f);
  // 240000 samples is five seconds at 48000 Hz.
  EXPECT_EQ(engine.delay_left().buffer_size(), 240000u);
  EXPECT_EQ(engine.filter_left().cutoff(), 1000.0f);
  EXPECT_EQ(engine.level(), 0.0f);
}

// Rendering before any load gives silence, and loading an empty graph clears the nodes but keeps
// the master chain's state.
TEST(GraphEngineLoad, EmptyGraphLoadsAndKeepsTheMasterTail) {
  GraphEngine engine(48000.0f, 512);
  const std::vector<float> silent = render(engine, 512);
  for (float s : silent) ASSERT_EQ(s, 0.0f);

  SoundGraph tone;
  add(tone, make_node(square(), {{"frequency", 200.0f}, {"amplitude", 0.5f}}));
  engine.load_graph(tone);
  render(engine, 4800);

  SoundGraph empty;
  empty.seed = 7;
  // Connects indices 0 and 1 in a graph with no nodes.
  empty.connect(0, "out", 1, "in", ConnectionKind::Audio);  // into nothing
  engine.load_graph(empty);
  EXPECT_EQ(engine.node_count(), 0u);
  EXPECT_TRUE(engine.nodes().empty());
  EXPECT_TRUE(engine.exec_order().empty());
  // The edge list keeps the dangling connection even though no nodes exist.
  EXPECT_EQ(engine.edges().size(), 1u);
  ASSERT_NE(engine.loaded_graph(), nullptr);
  EXPECT_EQ(*engine.loaded_graph(), empty);

  // The master delay (0.25 s) still echoes the tone: 12000 frames later the
  // tail is audible in one block.
  float peak = 0.0f;
  // 24 blocks of 512 give 12288 frames, just past the 12000-frame delay of 0.25 s at 48000 Hz.
  for (int block = 0; block < 24; ++block)
    for (float s : render(engine, 512)) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.01f);
}

// The per-node lists follow graph order, with defaults for parameters that are absent.
TEST(GraphEngineLoad, PerNodeListsFollowTheGraph) {
  SoundGraph g;
  // "unknown" is no known parameter but still ends up in base_params, which must equal the graph's
  // params.
  add(g, make_node(sine(), {{"frequency", 330.0f}, {"pan", 0.2f}, {"unknown", 3.0f}}));
  add(g, make_node(unit(Tag::Reverb)));
  add(g, make_node(unit(Tag::Limiter), {{"drive", 100.0f}}));
  audio(g, 0, 1);
  audio(g, 1, 2);
  GraphEngine engine(48000.0f, 256);
  engine.load_graph(g);

  ASSERT_EQ(engine.node_count(), 3u);
  // Nodes with no frequency parameter get a base frequency of 0.
  EXPECT_EQ(base_frequencies(engine), (std::vector<float>{330.0f, 0.0f, 0.0f}));
  // Nodes with no pan parameter get a pan of 0.5.
  EXPECT_EQ(pans(engine), (std::vector<float>{0.2f, 0.5f, 0.5f}));
  EXPECT_EQ(engine.nodes()[1].kind, unit(Tag::Reverb));
  EXPECT_EQ(engine.nodes()[0].base_params, g.nodes[0].params);
  // Every node buffer has the engine's block size, here 256.
  for (const auto& node : engine.nodes()) EXPECT_EQ(node.buffer.size(), 256u);
  EXPECT_EQ(engine.exec_order(), (std::vector<std::uint32_t>{0, 1, 2}));
  // Limiter nodes are Distortion nodes; the drive went through set_param.
  const auto* limiter = dynamic_cast<const Distortion*>(&engine.node(2));
  ASSERT_NE(limiter, nullptr);
  // The requested drive of 100 reads back as 50.
  EXPECT_EQ(limiter->drive(), 50.0f);
  EXPECT_NE(dynamic_cast<const Reverb*>(&engine.node(1)), nullptr);
}

// Shows each node's defaults and the clamps applied to its out-of-range parameters.
TEST(GraphEngineLoad, EveryKindBuildsItsNode) {
  SoundGraph g;
  add(g, make_node(NodeKind::make_oscillator(OscillatorType::pulse(0.3f))));
  add(g, make_node(NodeKind::make_noise(NoiseType::Pink)));
  add(g, make_node(unit(Tag::Envelope)));
  add(g, make_node(NodeKind::make_filter(FilterType::HighPass), {{"cutoff", 40000.0f}}));
  add(g, make_node(unit(Tag::Distortion)));
  add(g, make_node(unit(Tag::Delay), {{"delay_time", 9.0f}}));
  add(g, make_node(unit(Tag::Reverb)));
  add(g, make_node(unit(Tag::Limiter)));
  add(g, make_node(unit(Tag::Mixer)));
  add(g, make_node(NodeKind::make_lfo(LfoShape::Saw), {{"rate", 500.0f}}));
  add(g, make_node(unit(Tag::Drift)));
  add(g, make_node(unit(Tag::FmVoice)));
  add(g, make_node(unit(Tag::WaveFolder)));
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  ASSERT_EQ(engine.node_count(), 13u);

  const auto& osc = dynamic_cast<const Oscillator&>(engine.node(0));
  EXPECT_EQ(osc.waveform(), OscillatorType::Wave::Pulse);
  EXPECT_EQ(osc.pulse_width(), 0.3f);
  // With no frequency parameter the oscillator runs at 440.
  EXPECT_EQ(osc.frequency(), 440.0f);
  EXPECT_EQ(dynamic_cast<const NoiseGenerator&>(engine.node(1)).noise_type(), NoiseType::Pink);
  EXPECT_NE(dynamic_cast<const AdsrEnvelope*>(&engine.node(2)), nullptr);
  const auto& filter = dynamic_cast<const BiquadFilter&>(engine.node(3));
  EXPECT_EQ(filter.filter_type(), FilterType::HighPass);
  // 40000 is clamped to 23520, which is 0.49 × 48000.
  EXPECT_EQ(filter.cutoff(), 23520.0f);
  EXPECT_NE(dynamic_cast<const Distortion*>(&engine.node(4)), nullptr);
  // The requested 9.0 is stored as 5.0.
  EXPECT_EQ(dynamic_cast<const DelayLine&>(engine.node(5)).delay_time(), 5.0f);
  EXPECT_NE(dynamic_cast<const Reverb*>(&engine.node(6)), nullptr);
  EXPECT_NE(dynamic_cast<const Distortion*>(&engine.node(7)), nullptr);
  EXPECT_NE(dynamic_cast<const Distortion*>(&engine.node(8)), nullptr);
  const auto& lfo = dynamic_cast<const Lfo&>(engine.node(9));
  EXPECT_EQ(lfo.shape(), LfoShape::Saw);
  // The rate of 500 is stored as 100.
  EXPECT_EQ(lfo.rate(), 100.0f);
  EXPECT_FLOAT_EQ(dynamic_cast<const Drift&>(engine.node(10)).period(), 5.0f);
  EXPECT_EQ(dynamic_cast<const FmVoice&>(engine.node(11)).frequency(), 220.0f);
  EXPECT_NE(dynamic_cast<const WaveFolder*>(&engine.node(12)), nullptr);
}

// None of the dangling edges has a valid endpoint: source 5 and target 9 do not exist. Their
// output must match the plain graph bit for bit over three blocks.
TEST(GraphEngineLoad, OutOfRangeConnectionsCarryNothing) {
  SoundGraph plain;
  add(plain, make_node(square(), {{"frequency", 300.0f}, {"amplitude", 0.4f}}));
  SoundGraph dangling = plain;
  audio(dangling, 5, 0);
  control(dangling, 5, 0, "frequency");
  control(dangling, 5, 0, "amplitude");
  control(dangling, 0, 9, "frequency");

  GraphEngine a(48000.0f, 512), b(48000.0f, 512);
  a.load_graph(plain);
  b.load_graph(dangling);
  for (int block = 0; block < 3; ++block) EXPECT_EQ(render(a, 512), render(b, 512));
}

// The target index may point past the graph's nodes, as it does in LfoOnAmplitudeOfMissingNode.
struct RhythmCase {
  const char* name;
  NodeKind source;
  std::string port;
  ConnectionKind kind;
  std::uint32_t target;
  bool flagged;
};

class RhythmFlags : public testing::TestWithParam<RhythmCase> {};

TEST_P(RhythmFlags, MarkLfosThatDriveAmplitude) {
  const RhythmCase& c = GetParam();
  SoundGraph g;
  add(g, make_node(c.source, {{"rate", 2.0f}}));
  add(g, make_node(sine()));
  g.connect(0, "out", c.target, c.port, c.kind);
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  // Only node 0 can be flagged; the sine target is never flagged.
  EXPECT_EQ(rhythm_flags(engine), (std::vector<bool>{c.flagged, false}));
}

const NodeKind kLfo = NodeKind::make_lfo(LfoShape::Triangle);

// The flag needs an Lfo source, a control connection and a port named exactly "amplitude". The
// target does not have to exist, while Drift sources and a capitalised port name are not flagged.
INSTANTIATE_TEST_SUITE_P(
    Cases, RhythmFlags,
    testing::Values(
        RhythmCase{"LfoOnAmplitude", kLfo, "amplitude", ConnectionKind::Control, 1, true},
        RhythmCase{"LfoOnAmplitudeOfMissingNode", kLfo, "amplitude", ConnectionKind::Control, 7,
                   true},
        RhythmCase{"DriftOnAmplitude", NodeKind::unit(NodeKind::Tag::Drift), "amplitude",
                   ConnectionKind::Control, 1, false},
        RhythmCase{"LfoOnCapitalisedPort", kLfo, "Amplitude", ConnectionKind::Control, 1, false},
        RhythmCase{"LfoOnFrequency", kLfo, "frequency", ConnectionKind::Control, 1, false},
        RhythmCase{"AudioIntoAmplitude", kLfo, "amplitude", ConnectionKind::Audio, 1, false}),
    [](const testing::TestParamInfo<RhythmCase>& info) { return std::string(info.param.name); });

// An Lfo that also feeds another port keeps its flag.
TEST(GraphEngineLoad, LfoFeedingAmplitudeAndAnotherPortIsFlagged) {
  SoundGraph g;
  add(g, make_node(kLfo));
  add(g, make_node(sine()));
  control(g, 0, 1, "frequency");
  control(g, 0, 1, "amplitude");
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  EXPECT_TRUE(rhythm_flags(engine)[0]);
}

// A graph touched by all three node-level globals: pitched oscillators, an
// FM voice with a mod depth, a flagged and an unflagged Lfo, and delays.
SoundGraph global_target_graph() {
  SoundGraph g;
  add(g, make_node(sine(), {{"frequency", 440.0f}}));             // 0
  add(g, make_node(sine()));                                      // 1: no frequency param
  add(g, make_node(sine(), {{"frequency", 0.0f}}));               // 2
  add(g, make_node(unit(Tag::FmVoice), {{"mod_depth", 2.0f}}));   // 3
  add(g, make_node(unit(Tag::FmVoice)));                          // 4
  add(g, make_node(kLfo, {{"rate", 2.0f}}));                      // 5: on amplitude
  add(g, make_node(kLfo, {{"rate", 2.0f}}));                      // 6: on cutoff
  add(g, make_node(unit(Tag::Delay), {{"delay_time", 0.5f}}));    // 7
  add(g, make_node(unit(Tag::Delay)));                            // 8
  add(g, make_node(unit(Tag::Drift), {{"rate", 2.0f}}));          // 9: on amplitude
  add(g, make_node(NodeKind::make_filter(FilterType::LowPass)));  // 10
  control(g, 5, 0, "amplitude");
  control(g, 6, 10, "cutoff");
  control(g, 9, 1, "amplitude");
  return g;
}

// 10 is clamped to 4, so node 0 goes from 440 to 1760. Node 1 keeps the oscillator default of 440
// because it has no base frequency, and node 2's base of 0 stays 0.
TEST(GraphEngineGlobals, PitchScalesPitchedNodesFromTheirBase) {
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(global_target_graph());
  engine.set_global_param("master_pitch", 10.0f);
  EXPECT_EQ(engine.global_params().master_pitch, 4.0f);
  EXPECT_EQ(dynamic_cast<const Oscillator&>(engine.node(0)).frequency(), 1760.0f);
  EXPECT_EQ(dynamic_cast<const Oscillator&>(engine.node(1)).frequency(), 440.0f);
  EXPECT_EQ(dynamic_cast<const Oscillator&>(engine.node(2)).frequency(), 0.0f);
  // A node change through the interface is undone by the next application.
  engine.set_node_param(0, "frequency", 100.0f);
  engine.set_global_param("master_pitch", 0.1f);
  EXPECT_EQ(engine.global_params().master_pitch, 0.25f);
  EXPECT_EQ(dynamic_cast<const Oscillator&>(engine.node(0)).frequency(), 110.0f);
}

// Node 3's base of 2 becomes 6. Node 4 has no mod_depth parameter and keeps 1.0, and a request of
// 9 is clamped to 5.
TEST(GraphEngineGlobals, ModDepthScalesNodesThatHaveOne) {
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(global_target_graph());
  engine.set_global_param("master_mod_depth", 3.0f);
  EXPECT_EQ(dynamic_cast<const FmVoice&>(engine.node(3)).mod_depth(), 6.0f);
  EXPECT_EQ(dynamic_cast<const FmVoice&>(engine.node(4)).mod_depth(), 1.0f);
  engine.set_global_param("master_mod_depth", 0.0f);
  EXPECT_EQ(dynamic_cast<const FmVoice&>(engine.node(3)).mod_depth(), 0.0f);
  engine.set_global_param("master_mod_depth", 9.0f);
  EXPECT_EQ(engine.global_params().master_mod_depth, 5.0f);
}

// Only the flagged Lfo 5 is sped up: its rate of 2 becomes 4, while Lfo 6 stays at 2. Delay 7 goes
// from 0.5 to 0.25, and the Drift on amplitude keeps the period of 0.5 that its rate of 2 gives on
// its own.
TEST(GraphEngineGlobals, RhythmSpeedsAmplitudeLfosAndShortensDelays) {
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(global_target_graph());
  engine.set_global_param("master_rhythm", 2.0f);
  EXPECT_EQ(dynamic_cast<const Lfo&>(engine.node(5)).rate(), 4.0f);
  EXPECT_EQ(dynamic_cast<const Lfo&>(engine.node(6)).rate(), 2.0f);
  EXPECT_EQ(dynamic_cast<const DelayLine&>(engine.node(7)).delay_time(), 0.25f);
  EXPECT_FLOAT_EQ(dynamic_cast<const DelayLine&>(engine.node(8)).delay_time(), 0.3f);
  EXPECT_FLOAT_EQ(dynamic_cast<const Drift&>(engine.node(9)).period(), 0.5f);
  EXPECT_EQ(engine.delay_left().delay_time(), 0.25f);  // the master delay is not rhythmic
  // 0 is clamped to 0.25, so delay 7 goes from 0.5 to 0.5 / 0.25 = 2.0.
  engine.set_global_param("master_rhythm", 0.0f);
  EXPECT_EQ(engine.global_params().master_rhythm, 0.25f);
  EXPECT_EQ(dynamic_cast<const DelayLine&>(engine.node(7)).delay_time(), 2.0f);
}

TEST(GraphEngineGlobals, LoadReappliesPitchModDepthAndRhythm) {
  GraphEngine engine(48000.0f, 512);
  engine.set_global_param("master_pitch", 2.0f);
  engine.set_global_param("master_mod_depth", 0.5f);
  engine.set_global_param("master_rhythm", 4.0f);
  engine.load_graph(global_target_graph());
  EXPECT_EQ(dynamic_cast<const Oscillator&>(engine.node(0)).frequency(), 880.0f);
  EXPECT_EQ(dynamic_cast<const FmVoice&>(engine.node(3)).mod_depth(), 1.0f);
  EXPECT_EQ(dynamic_cast<const Lfo&>(engine.node(5)).rate(), 8.0f);
  EXPECT_EQ(dynamic_cast<const DelayLine&>(engine.node(7)).delay_time(), 0.125f);
  // The seven values outlive the load.
  EXPECT_EQ(engine.global_params().master_pitch, 2.0f);
}

struct ClampCase {
  const char* name;
  float sample_rate;
  std::string param;
  float value;
  float stored;
};

// Any name not matched by the earlier checks reads master_rhythm.
float stored_value(const GlobalParams& g, const std::string& name) {
  if (name == "master_pitch") return g.master_pitch;
  if (name == "master_mod_depth") return g.master_mod_depth;
  if (name == "master_filter_cutoff") return g.master_filter_cutoff;
  if (name == "master_feedback") return g.master_feedback;
  if (name == "master_drive") return g.master_drive;
  if (name == "master_volume") return g.master_volume;
  return g.master_rhythm;
}

class GlobalClamps : public testing::TestWithParam<ClampCase> {};

TEST_P(GlobalClamps, StoreTheClampedValue) {
  const ClampCase& c = GetParam();
  GraphEngine engine(c.sample_rate, 512);
  engine.set_global_param(c.param, c.value);
  EXPECT_EQ(stored_value(engine.global_params(), c.param), c.stored);
}

// The upper cutoff bound depends on the sample rate, 0.49 × rate: 20000 stays at 48000 Hz but
// drops to 15680 at 32000 Hz.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalClamps,
    testing::Values(ClampCase{"PitchHigh", 48000.0f, "master_pitch", 10.0f, 4.0f},
                    ClampCase{"PitchLow", 48000.0f, "master_pitch", 0.1f, 0.25f},
                    ClampCase{"CutoffAt48k", 48000.0f, "master_filter_cutoff", 20000.0f, 20000.0f},
                    ClampCase{"CutoffAt32k", 32000.0f, "master_filter_cutoff", 20000.0f, 15680.0f},
                    ClampCase{"CutoffLow", 48000.0f, "master_filter_cutoff", 10.0f, 50.0f},
                    ClampCase{"VolumeNegative", 48000.0f, "master_volume", -1.0f, 0.0f},
                    ClampCase{"FeedbackHigh", 48000.0f, "master_feedback", 0.95f, 0.9f},
                    ClampCase{"DriveHigh", 48000.0f, "master_drive", 30.0f, 20.0f},
                    ClampCase{"DriveLow", 48000.0f, "master_drive", 0.0f, 1.0f},
                    ClampCase{"RhythmHigh", 48000.0f, "master_rhythm", 8.0f, 4.0f},
                    ClampCase{"ModDepthNegative", 48000.0f, "master_mod_depth", -1.0f, 0.0f}),
    [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST(GraphEngineGlobals, MasterChainSettingsTakeTheStoredValues) {
  GraphEngine engine(48000.0f, 512);
  engine.set_global_param("master_feedback", 0.95f);
  EXPECT_FLOAT_EQ(engine.delay_left().feedback(), 0.9f);
  EXPECT_FLOAT_EQ(engine.delay_right().feedback(), 0.9f);
  engine.set_global_param("master_drive", 1.0f);
  EXPECT_EQ(engine.saturation().drive(), 1.0f);
  EXPECT_EQ(engine.saturation().mix(), 1.0f);
  engine.set_global_param("master_filter_cutoff", 20000.0f);
  EXPECT_EQ(engine.filter_left().cutoff(), 20000.0f);
  EXPECT_EQ(engine.filter_right().cutoff(), 20000.0f);
}

// Each name differs from a valid one by case, spacing or length, or is empty, and every one is
// ignored.
TEST(GraphEngineGlobals, NamesMustMatchExactly) {
  GraphEngine engine(48000.0f, 512);
  for (const char* name : {"Master_pitch", "master_pitch ", "master_pitc", "MASTER_VOLUME", ""})
    engine.set_global_param(name, 2.0f);
  const GlobalParams g = engine.global_params();
  EXPECT_EQ(g.master_pitch, 1.0f);
  EXPECT_EQ(g.master_volume, 0.8f);
}

// Copying the stored values also applies them to the master chain, so the saturation drive moves
// from its creation value of 2.0 to 1.0 even though the source engine never set a drive.
TEST(GraphEngineGlobals, SetGlobalParamsCopiesAnotherEngine) {
  GraphEngine source(48000.0f, 512);
  source.set_global_param("master_pitch", 1.5f);
  source.set_global_param("master_feedback", 0.3f);
  source.set_global_param("master_volume", 0.5f);
  GraphEngine copy(48000.0f, 512);
  copy.set_global_params(source.global_params());
  EXPECT_EQ(copy.global_params().master_pitch, 1.5f);
  EXPECT_EQ(copy.global_params().master_volume, 0.5f);
  EXPECT_FLOAT_EQ(copy.delay_left().feedback(), 0.3f);
  EXPECT_EQ(copy.saturation().drive(), 1.0f);  // drive set from its stored 1.0
}

}  // namespace
}  // namespace tonalith
