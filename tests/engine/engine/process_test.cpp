/*
 * Renders whole graphs through GraphEngine and checks the interleaved stereo output. The tests
 * cover which nodes are heard, how audio inputs sum, constant-power panning, and guards against
 * NaN, infinity and subnormal values. They also check how a load after a broken sound resets the
 * master stages, how a caller's buffer becomes one block, and how the taps follow the limited
 * output. Most tests compare two renders that must agree sample for sample. A buffer of n floats
 * holds n / 2 frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/graph/denormals.h"
#include "engine/nodes/dsp_math.h"
#include "tests/engine/engine/graph_builder.h"

namespace tonalith {
namespace {

using namespace testing_support;

// A 220 Hz square whose amplitude and pan the tests vary.
GraphNode tone(float amplitude = 0.3f, float pan = 0.5f) {
  return make_node(square(), {{"frequency", 220.0f}, {"amplitude", amplitude}, {"pan", pan}});
}

// A fresh engine per call, so two renders of equal graphs start from the same state.
std::vector<float> render_graph(const SoundGraph& g, std::size_t frames) {
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  return render(engine, frames);
}

bool all_zero(const std::vector<float>& v) {
  for (float x : v)
    if (x != 0.0f) return false;
  return true;
}

// 700 frames is more than the 512 passed at construction, yet the output is still silent and the
// level stays 0.
TEST(GraphEngineProcess, FreshEngineWithoutNodesIsSilent) {
  GraphEngine engine(48000.0f, 512);
  EXPECT_TRUE(all_zero(render(engine, 700)));
  EXPECT_EQ(engine.level(), 0.0f);
}

TEST(GraphEngineProcess, ModulatorsAreNeverHeard) {
  SoundGraph g;
  add(g, make_node(NodeKind::make_lfo(LfoShape::Square), {{"depth", 0.5f}}));
  add(g, make_node(unit(Tag::Drift), {{"depth", 0.5f}}));
  EXPECT_TRUE(all_zero(render_graph(g, 512)));
}

// The tone's only outgoing edge is a control edge, which does not stop it being heard. The filter,
// with no audio input, adds nothing.
TEST(GraphEngineProcess, NodeWithOnlyControlOutputsIsHeard) {
  SoundGraph heard;
  add(heard, tone());
  add(heard, make_node(NodeKind::make_filter(FilterType::LowPass)));
  control(heard, 0, 1, "cutoff");
  SoundGraph alone;
  add(alone, tone());
  // The filter has no input, so only the tone sounds in both.
  EXPECT_EQ(render_graph(heard, 512), render_graph(alone, 512));
}

// With mix 0 the distortion forwards its input, so hearing only the chain's end equals hearing the
// tone once.
TEST(GraphEngineProcess, OnlyTheEndOfAnAudioChainIsHeard) {
  SoundGraph chain;
  add(chain, tone());
  add(chain, make_node(unit(Tag::Distortion), {{"mix", 0.0f}}));  // passes its input
  audio(chain, 0, 1);
  SoundGraph alone;
  add(alone, tone());
  EXPECT_EQ(render_graph(chain, 512), render_graph(alone, 512));
}

// Node 3 does not exist, but the edge still counts as the tone's audio output, so the tone is not
// a sink and nothing sounds.
TEST(GraphEngineProcess, AudioEdgeIntoNothingSilencesItsSource) {
  SoundGraph g;
  add(g, tone());
  audio(g, 0, 3);
  EXPECT_TRUE(all_zero(render_graph(g, 512)));
}

// Two identical edges deliver the tone twice, so 0.2 + 0.2 matches a single tone at 0.4.
TEST(GraphEngineProcess, AudioInputsAreSummedPerConnection) {
  SoundGraph twice;
  add(twice, tone(0.2f));
  add(twice, make_node(unit(Tag::Distortion), {{"mix", 0.0f}}));
  audio(twice, 0, 1);
  audio(twice, 0, 1);
  SoundGraph doubled;
  add(doubled, tone(0.4f));
  EXPECT_EQ(render_graph(twice, 512), render_graph(doubled, 512));
}

TEST(GraphEngineProcess, ConstantPowerPanning) {
  const auto channel = [](const std::vector<float>& out, std::size_t c) {
    std::vector<float> v;
    for (std::size_t i = c; i < out.size(); i += 2) v.push_back(out[i]);
    return v;
  };
  SoundGraph left, right, centre, clamped;
  add(left, tone(0.3f, 0.0f));
  add(right, tone(0.3f, 1.0f));
  add(centre, tone(0.3f, 0.5f));
  add(clamped, tone(0.3f, 7.0f));
  const auto l = render_graph(left, 512), r = render_graph(right, 512),
             c = render_graph(centre, 512);
  // cos(pi / 2) is not quite 0 in single precision, so hard right keeps a
  // trace on the left; sin(0) is exactly 0.
  EXPECT_TRUE(all_zero(channel(l, 1)));
  // Hard left still reaches the left channel.
  EXPECT_FALSE(all_zero(channel(l, 0)));
  // This tolerance absorbs the single-precision trace left by cos(pi / 2).
  for (float x : channel(r, 0)) ASSERT_LT(std::fabs(x), 1e-6f);
  // At pan 0.5 both gains are cos(pi / 4) and sin(pi / 4), which are equal.
  EXPECT_EQ(channel(c, 0), channel(c, 1));
  // Pan 7 is clamped to 1 and matches hard right sample for sample.
  EXPECT_EQ(render_graph(clamped, 512), r);

  // A square of amplitude a panned to p gives the left channel exactly what
  // a hard-left square of amplitude cos(p * pi / 2) * a gives, and the right
  // channel what a hard-right one of sin(p * pi / 2) * a gives.
  const float p = 0.3f, angle = p * dsp::kPi / 2.0f;
  SoundGraph panned, left_ref, right_ref;
  add(panned, tone(0.3f, p));
  add(left_ref, tone(std::cos(angle) * 0.3f, 0.0f));
  add(right_ref, tone(std::sin(angle) * 0.3f, 1.0f));
  const auto out = render_graph(panned, 512);
  EXPECT_EQ(channel(out, 0), channel(render_graph(left_ref, 512), 0));
  EXPECT_EQ(channel(out, 1), channel(render_graph(right_ref, 512), 1));
}

TEST(GraphEngineProcess, PanModulationIsUsedByTheSameBlock) {
  SoundGraph g;
  add(g, make_node(NodeKind::make_lfo(LfoShape::Square), {{"rate", 0.01f}, {"depth", 1.0f}}));
  add(g, tone(0.3f, 0.0f));
  control(g, 0, 1, "pan");
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  const auto out = render(engine, 256);
  // Base pan 0 plus the Lfo mean of 1 gives hard right.
  EXPECT_EQ(engine.nodes()[1].pan, 1.0f);
  // Every left sample of this same render is near zero, so the new pan was applied before this
  // block was mixed.
  for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_LT(std::fabs(out[i]), 1e-6f);
}

// Puts a sine with NaN or infinite amplitude next to a finite tone. Over four blocks every sample
// must stay finite within [-1, 1], and the level must stay finite.
TEST(GraphEngineProcess, NonFiniteNodeOutputNeverReachesTheBuffer) {
  for (float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SoundGraph g;
    add(g, make_node(sine(), {{"frequency", 300.0f}, {"amplitude", bad}}));
    add(g, tone());
    GraphEngine engine(48000.0f, 512);
    engine.load_graph(g);
    for (int block = 0; block < 4; ++block)
      for (float s : render(engine, 512)) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
    EXPECT_TRUE(std::isfinite(engine.level()));
  }
  SoundGraph nan_graph;
  add(nan_graph, make_node(sine(), {{"amplitude", std::numeric_limits<float>::quiet_NaN()}}));
  // The NaN voice on its own produces exact zeros.
  EXPECT_TRUE(all_zero(render_graph(nan_graph, 512)));
}

// A sound whose samples turn non-finite (here an infinite parameter from a
// document) must not silence every later sound: the next load starts the
// master stages afresh, while a load after a finite sound keeps their tails.
TEST(GraphEngineProcess, LoadAfterNonFiniteSoundRestartsTheMasterChain) {
  SoundGraph broken;
  add(broken, make_node(sine(), {{"frequency", 300.0f},
                                 {"amplitude", std::numeric_limits<float>::infinity()}}));
  SoundGraph next;
  add(next, tone());

  GraphEngine fresh(48000.0f, 512);
  fresh.load_graph(next);
  const auto expected = render(fresh, 2048);
  ASSERT_FALSE(all_zero(expected));

  GraphEngine used(48000.0f, 512);
  used.load_graph(broken);
  // The infinite voice silences the whole output.
  EXPECT_TRUE(all_zero(render(used, 1024)));
  used.load_graph(next);
  // After the reload, output matches a fresh engine exactly, so the master stages were reset.
  EXPECT_EQ(render(used, 2048), expected);

  GraphEngine finite(48000.0f, 512);
  finite.load_graph(next);
  render(finite, 1024);
  finite.load_graph(next);
  // A reload after a finite sound keeps the master stages' state, so the output differs from a
  // fresh engine.
  EXPECT_NE(render(finite, 2048), expected);
}

// A NaN master volume gives zeros, not NaN.
TEST(GraphEngineProcess, NanVolumeGivesSilence) {
  SoundGraph g;
  add(g, tone());
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  engine.set_global_param("master_volume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(all_zero(render(engine, 512)));
}

TEST(GraphEngineProcess, OddLengthLeavesTheLastSample) {
  SoundGraph g;
  add(g, tone());
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  // 129 floats hold 64 whole frames plus one float. The trailing float is never written, and only
  // 64 mono samples reach the taps.
  std::vector<float> out(2 * 64 + 1, 42.0f);
  engine.process(out.data(), out.size());
  EXPECT_EQ(out.back(), 42.0f);
  EXPECT_NE(out[1], 42.0f);
  EXPECT_EQ(engine.taps().waveform_count(), 64u);

  float one = 42.0f;
  // One float is less than a frame, so nothing is written and the taps stay at 64.
  engine.process(&one, 1);
  EXPECT_EQ(one, 42.0f);
  EXPECT_EQ(engine.taps().waveform_count(), 64u);
}

TEST(GraphEngineProcess, WholeCallerBufferIsOneBlock) {
  SoundGraph g;
  add(g, tone());
  // 4096 exceeds the 512 passed at construction, yet every node buffer takes the whole call's
  // frame count.
  for (std::size_t frames : {64u, 512u, 4096u}) {
    GraphEngine engine(48000.0f, 512);
    engine.load_graph(g);
    render(engine, frames);
    for (const auto& node : engine.nodes()) EXPECT_EQ(node.buffer.size(), frames);
    // One smoothing step per call: from 0 the level moves halfway to the RMS.
    EXPECT_GT(engine.level(), 0.0f);
    // The limited output's RMS is at most 1, and one halfway step from 0 keeps the level at or
    // below 0.5.
    EXPECT_LE(engine.level(), 0.5f);
  }
}

// Checks the engine's taps. Zero frames leaves them empty, each frame becomes one mono sample, and
// after 5001 frames the ring holds the latest 4096.
TEST(GraphEngineTaps, FollowTheLimitedOutput) {
  SoundGraph g;
  add(g, tone(0.8f));
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);

  render(engine, 0);
  EXPECT_EQ(engine.taps().waveform_count(), 0u);
  EXPECT_EQ(engine.level(), 0.0f);

  const auto first = render(engine, 1);
  EXPECT_EQ(engine.taps().waveform_count(), 1u);
  // Each waveform sample is the mean of its frame's left and right.
  EXPECT_EQ(engine.taps().waveform()[0], (first[0] + first[1]) * 0.5f);

  std::vector<float> mono;
  for (int block = 0; block < 10; ++block) {
    const auto out = render(engine, 500);
    for (std::size_t i = 0; i < 500; ++i) mono.push_back((out[2 * i] + out[2 * i + 1]) * 0.5f);
  }
  EXPECT_EQ(engine.taps().waveform_count(), 4096u);
  // 1 + 10 × 500 = 5001 samples were written, and 5001 mod 4096 = 905.
  EXPECT_EQ(engine.taps().waveform_pos(), (1u + 5000u) % 4096u);
  std::vector<float> read(4096);
  engine.read_waveform(read.data(), 4096);
  // Reading 4096 points returns the last 4096 mono samples, oldest first.
  EXPECT_EQ(read, std::vector<float>(mono.end() - 4096, mono.end()));
  EXPECT_GT(engine.level(), 0.0f);
  EXPECT_LE(engine.level(), 1.0f);

  const float before = engine.level();
  render(engine, 0);
  // An empty call still decays the level by a factor of 0.06 toward zero.
  EXPECT_EQ(engine.level(), before + (0.0f - before) * 0.06f);
}

#ifdef TONALITH_HAS_MXCSR
// Only built where MXCSR is available. Rendering must leave the caller's flush bits as it found
// them, whether they were clear or set beforehand.
TEST(GraphEngineProcess, RestoresTheCallersFloatingPointMode) {
  SoundGraph g;
  add(g, tone());
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  const unsigned original = _mm_getcsr();
  for (unsigned mode : {original & ~ScopedFlushDenormals::kFlushBits,
                        original | ScopedFlushDenormals::kFlushBits}) {
    _mm_setcsr(mode);
    render(engine, 128);
    EXPECT_EQ(_mm_getcsr() & ScopedFlushDenormals::kFlushBits,
              mode & ScopedFlushDenormals::kFlushBits);
  }
  _mm_setcsr(original);
}

TEST(GraphEngineProcess, SubnormalSignalsAreFlushed) {
  // An amplitude far below the smallest normal float: without flushing,
  // the oscillator's output would be subnormal and reach the master chain.
  SoundGraph g;
  add(g, make_node(square(), {{"frequency", 220.0f}, {"amplitude", 1e-39f}}));
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(g);
  render(engine, 64);
  // The amplitude is below the normal float range, so every sample of the oscillator's buffer is
  // flushed to exactly zero.
  for (float x : engine.nodes()[0].buffer) ASSERT_EQ(x, 0.0f);
}
#endif

}  // namespace
}  // namespace tonalith
