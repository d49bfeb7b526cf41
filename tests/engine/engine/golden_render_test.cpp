// Golden renders: small fixed graphs without noise or drift, rendered the
// way offline rendering does (512-frame blocks at 48000 Hz) and compared
// bit for bit with stored checksums, so that any change to what the engine
// or its nodes compute shows up here. The energy is stored as well so that
// a failure tells a changed sound from a last-bit difference.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "tests/engine/engine/graph_builder.h"

namespace tonalith {
namespace {

using namespace testing_support;

// 24000 frames split into 512-frame blocks gives 46 full blocks (23552 frames) and a last block of
// 448 frames, so the short-block path is hashed too.
constexpr std::size_t kFrames = 24000;  // half a second, the last block short

// Summary of one render: a hash of every output sample's bit pattern, the sum of squared samples,
// and the left sample of the final frame.
struct Render {
  // Starts at the FNV-1a 64-bit offset basis; render_fixture then folds in each sample's four
  // bytes, low byte first.
  std::uint64_t checksum = 14695981039346656037ull;  // FNV-1a over the sample bits
  double energy = 0.0;
  float last_left = 0.0f;
};

// Builds a fresh engine for every call, so two calls with the same graph and setup must hash the
// same. Each block's interleaved stereo output is hashed and summed before the next block
// overwrites the shared buffer.
Render render_fixture(const SoundGraph& graph, const std::function<void(GraphEngine&)>& setup) {
  GraphEngine engine(48000.0f, 512);
  engine.load_graph(graph);
  // Runs after load_graph, so the setup acts on the loaded nodes; an empty function is skipped.
  if (setup) setup(engine);
  Render r;
  std::vector<float> block(1024);
  for (std::size_t done = 0; done < kFrames;) {
    // Takes 512 frames until fewer remain; for kFrames this yields 448 on the last pass.
    const std::size_t n = std::min<std::size_t>(512, kFrames - done);
    // The count passed is in samples, two per stereo frame, so a full block fills all 1024 floats.
    engine.process(block.data(), 2 * n);
    for (std::size_t i = 0; i < 2 * n; ++i) {
      std::uint32_t bits;
      // Copies the float's bits into an integer instead of casting the pointer; hashing bits makes
      // any last-bit change in a sample alter the checksum.
      std::memcpy(&bits, &block[i], sizeof bits);
      for (int byte = 0; byte < 4; ++byte) {
        // FNV-1a step: xor in one byte, then multiply by the 64-bit FNV prime.
        r.checksum ^= (bits >> (8 * byte)) & 0xffu;
        r.checksum *= 1099511628211ull;
      }
      // Accumulated in double, so half a second of float samples adds up without the sum losing
      // the small terms.
      r.energy += static_cast<double>(block[i]) * block[i];
    }
    // Even indices are left samples, so 2 * (n - 1) is the left sample of this block's final
    // frame; after the loop it holds the render's very last left sample.
    r.last_left = block[2 * (n - 1)];
    done += n;
  }
  return r;
}

// A sine Lfo drives both amplitude and mod_depth of one FM voice, whose output feeds a reverb.
SoundGraph fm_through_reverb() {
  SoundGraph g;
  const auto lfo =
      add(g, make_node(NodeKind::make_lfo(LfoShape::Sine), {{"rate", 3.0f}, {"depth", 0.4f}}));
  const auto fm = add(g, make_node(unit(Tag::FmVoice), {{"frequency", 220.0f},
                                                        {"amplitude", 0.6f},
                                                        {"mod_depth", 1.5f},
                                                        {"op1_ratio", 2.0f},
                                                        {"op2_ratio", 3.5f},
                                                        {"feedback", 0.1f}}));
  const auto reverb =
      add(g, make_node(unit(Tag::Reverb), {{"room_size", 0.85f}, {"mix", 0.4f}, {"pan", 0.3f}}));
  audio(g, fm, reverb);
  control(g, lfo, fm, "amplitude");
  control(g, lfo, fm, "mod_depth");
  return g;
}

// Saw and pulse mix into a resonant low-pass, then delay and wave folder. A triangle Lfo sweeps
// the cutoff, a square Lfo moves the folder's pan, and the saw also modulates the pulse's
// frequency.
SoundGraph filtered_echo() {
  SoundGraph g;
  const auto saw = add(g, make_node(NodeKind::make_oscillator({OscillatorType::Wave::Saw, 0.0f}),
                                    {{"frequency", 110.0f}, {"amplitude", 0.4f}}));
  const auto pulse = add(g, make_node(NodeKind::make_oscillator(OscillatorType::pulse(0.25f)),
                                      {{"frequency", 165.0f}, {"amplitude", 0.3f}}));
  const auto filter = add(g, make_node(NodeKind::make_filter(FilterType::LowPass),
                                       {{"cutoff", 1200.0f}, {"resonance", 2.0f}}));
  const auto delay = add(
      g, make_node(unit(Tag::Delay), {{"delay_time", 0.18f}, {"feedback", 0.5f}, {"mix", 0.4f}}));
  const auto folder = add(g, make_node(unit(Tag::WaveFolder), {{"fold", 2.0f}, {"mix", 0.5f}}));
  const auto sweep = add(
      g, make_node(NodeKind::make_lfo(LfoShape::Triangle), {{"rate", 1.5f}, {"depth", 800.0f}}));
  const auto swing =
      add(g, make_node(NodeKind::make_lfo(LfoShape::Square), {{"rate", 4.0f}, {"depth", 0.3f}}));
  audio(g, saw, filter);
  audio(g, pulse, filter);
  audio(g, filter, delay);
  audio(g, delay, folder);
  control(g, sweep, filter, "cutoff");
  control(g, swing, folder, "pan");
  control(g, saw, pulse, "frequency");  // an audio-rate source: RMS mapping
  return g;
}

// Two separate chains, a driven triangle into a mixer and an Lfo-shaped sine through a limiter and
// high-pass, plus an envelope node with no connections.
SoundGraph saturated_voices() {
  SoundGraph g;
  const auto tri =
      add(g, make_node(NodeKind::make_oscillator({OscillatorType::Wave::Triangle, 0.0f}),
                       {{"frequency", 98.0f}, {"amplitude", 0.5f}, {"pan", 0.8f}}));
  const auto drive = add(g, make_node(unit(Tag::Distortion), {{"drive", 5.0f}, {"mix", 0.7f}}));
  const auto mixer = add(g, make_node(unit(Tag::Mixer), {{"drive", 1.5f}, {"mix", 0.5f}}));
  const auto sine_osc =
      add(g, make_node(sine(), {{"frequency", 330.0f}, {"amplitude", 0.5f}, {"pan", 0.1f}}));
  const auto limiter = add(g, make_node(unit(Tag::Limiter), {{"drive", 3.0f}}));
  const auto high =
      add(g, make_node(NodeKind::make_filter(FilterType::HighPass), {{"cutoff", 200.0f}}));
  const auto rate =
      add(g, make_node(NodeKind::make_lfo(LfoShape::Saw), {{"rate", 0.7f}, {"depth", 0.5f}}));
  add(g, make_node(unit(Tag::Envelope)));  // terminal but silent
  audio(g, tri, drive);
  audio(g, drive, mixer);
  audio(g, sine_osc, limiter);
  audio(g, limiter, high);
  control(g, rate, sine_osc, "amplitude");
  control(g, rate, high, "mix");
  return g;
}

// The graph is held as a builder function so each render gets a freshly built graph; setup may be
// null.
struct GoldenCase {
  const char* name;
  std::function<SoundGraph()> graph;
  std::function<void(GraphEngine&)> setup;
  std::uint64_t checksum;
  double energy;
};

// Sets all seven globals to values that differ from a fresh engine's defaults.
void all_globals_moved(GraphEngine& e) {
  e.set_global_param("master_pitch", 1.5f);
  e.set_global_param("master_mod_depth", 2.0f);
  e.set_global_param("master_filter_cutoff", 4000.0f);
  e.set_global_param("master_feedback", 0.5f);
  e.set_global_param("master_drive", 4.0f);
  e.set_global_param("master_volume", 0.6f);
  e.set_global_param("master_rhythm", 2.0f);
}

// gtest uses this overload to print a case by its name instead of its raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

class GoldenRender : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRender, MatchesTheStoredRender) {
  const GoldenCase& c = GetParam();
  const Render r = render_fixture(c.graph(), c.setup);
  char actual[128];
  // Formats the actual values exactly as a GoldenCase literal writes them, so a failure message
  // shows the replacement values.
  std::snprintf(actual, sizeof actual, "0x%016" PRIx64 "ull, %.9g", r.checksum, r.energy);
  EXPECT_GT(r.energy, 1.0) << "a golden fixture must be audible";
  // The tolerance is relative: for 1836.37844 it is about 0.0018, so only a real change in level
  // fails here while a last-bit change fails only the checksum.
  EXPECT_NEAR(r.energy, c.energy, 1e-6 * c.energy) << "the sound itself changed; now " << actual;
  EXPECT_EQ(r.checksum, c.checksum) << "now " << actual;
  // Rendering twice gives the same samples: no hidden state, no noise.
  EXPECT_EQ(render_fixture(c.graph(), c.setup).checksum, r.checksum);
}

// The last two cases reuse the first two graphs with all globals moved, and the name generator
// turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GoldenRender,
    testing::Values(
        GoldenCase{"FmThroughReverb", fm_through_reverb, nullptr, 0x09b10365aa9afe65ull,
                   1836.37844},
        GoldenCase{"FilteredEcho", filtered_echo, nullptr, 0xd9b1a24af21b906dull, 4421.41242},
        GoldenCase{"SaturatedVoices", saturated_voices, nullptr, 0xb5bbb82ddf2a3a71ull, 4661.83409},
        GoldenCase{"FmWithAllGlobalsMoved", fm_through_reverb, all_globals_moved,
                   0xde8d04adecdd4b63ull, 2010.88579},
        GoldenCase{"EchoWithAllGlobalsMoved", filtered_echo, all_globals_moved,
                   0x18333385475c8661ull, 4270.96029}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tonalith
