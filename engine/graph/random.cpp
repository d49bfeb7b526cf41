/*
 * Builds a random sound graph from a seed. Generator::run picks a preset and a starting frequency
 * range, then adds each voice in turn: a source node, its modulators, an optional chain of fold,
 * filter, delay and reverb, and a pitch modulator. At the end it may tie two voices' chain ends
 * together by a control edge. Every choice comes from one RandomStream, so the order of the draws
 * fixes which graph a seed yields: adding, removing or reordering a draw changes everything drawn
 * after it. A node's id is its position in graph_.nodes, a rule that append and add_mod_source
 * both keep.
 */
#include "engine/graph/random.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace tonalith {
namespace {

// An interval to draw from uniformly.
struct Range {
  float low, high;
};

// The drawing ranges of one sound character.
struct Preset {
  float noise_probability;
  bool bright;
  float amplitude_lfo_probability;  // widened to double when drawn
  Range amplitude_lfo_rate;
  Range fm_mod_depth;
  Range slow_rate;
  Range cutoff_lfo_rate;
};

// Rows follow the field order of Preset, and run picks one uniformly. In add_source the FM share
// ends at noise_probability plus 0.45, so a row with noise_probability 0.55 or more yields no
// plain oscillator: the fourth row's limit is 1.05.
constexpr std::array<Preset, 5> kPresets{{
    {0.15f, false, 0.0f, {1.0f, 4.0f}, {0.5f, 2.0f}, {0.03f, 0.3f}, {0.02f, 0.15f}},
    {0.2f, false, 0.7f, {1.0f, 8.0f}, {1.0f, 3.0f}, {0.1f, 2.0f}, {0.05f, 0.4f}},
    {0.05f, true, 0.1f, {2.0f, 6.0f}, {2.0f, 4.0f}, {0.5f, 6.0f}, {0.1f, 0.5f}},
    {0.6f, false, 0.2f, {0.5f, 3.0f}, {0.5f, 2.5f}, {0.02f, 0.2f}, {0.02f, 0.2f}},
    {0.1f, true, 0.15f, {2.0f, 8.0f}, {2.0f, 5.0f}, {2.0f, 8.0f}, {0.1f, 0.6f}},
}};

// Kept in rising order. voice_frequency steps through them by index and sends bright presets to
// index 2, so the highest range must stay last.
constexpr std::array<Range, 3> kFrequencyRanges{
    {{40.0f, 120.0f}, {150.0f, 600.0f}, {700.0f, 3000.0f}}};

// add_source picks one entry uniformly for each of the three operator ratio ports; bright presets
// use the inharmonic table instead.
constexpr std::array<float, 7> kHarmonicRatios{0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f};
constexpr std::array<float, 8> kInharmonicRatios{1.0f,  1.414f, 2.0f,  2.76f,
                                                 3.01f, 3.76f,  4.07f, 5.43f};

constexpr std::array<LfoShape, 4> kLfoShapes{LfoShape::Sine, LfoShape::Triangle, LfoShape::Square,
                                             LfoShape::Saw};

using Wave = OscillatorType::Wave;
// Saw is listed twice, so pick32(6) gives it 2 chances in 6, against 1 in 6 for each other wave.
constexpr std::array<Wave, 6> kWaves{Wave::Sine,     Wave::Square, Wave::Saw,
                                     Wave::Triangle, Wave::Pulse,  Wave::Saw};

// A parameter of an effect, drawn from its range.
struct ParamDraw {
  const char* name;
  Range range;
};

// In open mode, the drift that may wander one parameter of an effect.
struct WanderDraw {
  double chance;
  Range rate;
  Range depth;
  const char* port;
};

// An effect at the end of a voice's chain: drawn with `chance`, its
// parameters then drawn in this order.
struct EffectRecipe {
  // Probability that maybe_effect adds the effect; its one Bernoulli draw is spent whether or not
  // the effect is added.
  double chance;
  NodeKind::Tag tag;
  std::span<const ParamDraw> params;
  WanderDraw wander;
};

constexpr ParamDraw kFolderParams[] = {{"fold", {1.5f, 8.0f}}, {"mix", {0.4f, 1.0f}}};
constexpr ParamDraw kDelayParams[] = {
    {"delay_time", {0.05f, 0.8f}}, {"feedback", {0.2f, 0.7f}}, {"mix", {0.2f, 0.5f}}};
constexpr ParamDraw kReverbParams[] = {
    {"mix", {0.15f, 0.45f}}, {"room_size", {0.55f, 0.95f}}, {"damping", {0.2f, 0.7f}}};

// Each recipe reads as chance, node tag, params, then the open-mode wander as chance, rate range,
// depth range and port. The folder, for example, is added with probability 0.4, and in open mode
// it then gets a drift on "fold" with probability 0.5.
constexpr EffectRecipe kFolder{
    0.4, NodeKind::Tag::WaveFolder, kFolderParams, {0.5, {0.15f, 0.7f}, {0.3f, 0.7f}, "fold"}};
constexpr EffectRecipe kDelay{
    0.35, NodeKind::Tag::Delay, kDelayParams, {0.6, {0.1f, 0.5f}, {0.3f, 0.6f}, "delay_time"}};
constexpr EffectRecipe kReverb{
    0.45, NodeKind::Tag::Reverb, kReverbParams, {0.5, {0.08f, 0.3f}, {0.2f, 0.4f}, "mix"}};

// Shared by add_source, which sets an initial ratio on each port, and add_open_wanders, which may
// drift one of them. build_routing drops a ratio control whose target has no base value, so both
// must name the same ports.
constexpr const char* kRatioPorts[3] = {"op1_ratio", "op2_ratio", "op3_ratio"};

// Builds one graph; holds the generator and the working lists of the call.
class Generator {
 public:
  Generator(std::uint64_t seed, std::uint32_t voices, bool open)
      : rng_(seed), voices_(voices), open_(open) {
    graph_.seed = seed;
  }

  SoundGraph run() {
    preset_ = &kPresets[rng_.pick32(static_cast<std::uint32_t>(kPresets.size()))];
    start_range_ = rng_.pick64(kFrequencyRanges.size());
    if (voices_ == 0) return std::move(graph_);
    for (std::uint32_t i = 0; i < voices_; ++i) add_voice(i);
    cross_modulate();
    return std::move(graph_);
  }

 private:
  float draw(Range r) { return rng_.uniform(r.low, r.high); }

  // The index is read before the push, so it equals the node's position; connections refer to
  // nodes by it.
  std::uint32_t append(NodeKind kind, ParamMap params) {
    const auto index = static_cast<std::uint32_t>(graph_.nodes.size());
    graph_.nodes.push_back(GraphNode{index, kind, std::move(params)});
    return index;
  }

  // A drift modulator takes no draw; an Lfo takes one draw for its shape.
  std::uint32_t modulator(bool drift, float rate, float depth) {
    return add_mod_source(graph_.nodes, rng_, drift, rate, depth);
  }

  void control(std::uint32_t from, std::uint32_t to, const char* port) {
    graph_.connect(from, "out", to, port, ConnectionKind::Control);
  }

  void audio(std::uint32_t from, std::uint32_t to) {
    graph_.connect(from, "out", to, "in", ConnectionKind::Audio);
  }

  // An open-mode drift on `target`'s `port`, taken with probability p.
  void maybe_drift(double p, Range rate_range, Range depth_range, std::uint32_t target,
                   const char* port) {
    // On a miss only the one wide word of the Bernoulli draw is spent. On a hit, rate and then
    // depth are drawn, and the drift node itself draws nothing.
    if (!rng_.bernoulli(p)) return;
    const float rate = draw(rate_range);
    const float depth = draw(depth_range);
    control(modulator(true, rate, depth), target, port);
  }

  float voice_pan(std::uint32_t i) {
    // A lone voice sits at the centre and draws no jitter. With several voices the jitter is drawn
    // and the result clamped to [0, 1]; voice 1 of 3, for example, has centre 0.5 and ends in
    // [0.42, 0.58).
    if (voices_ == 1) return 0.5f;
    const float jitter = rng_.uniform(-0.08f, 0.08f);
    const float pan = voice_pan_centre(i, voices_) + jitter;
    return std::clamp(pan, 0.0f, 1.0f);
  }

  // A voice's source node, and what kind of source it is.
  struct Source {
    std::uint32_t index;
    bool noise;
    bool fm;
  };

  Source add_source(float freq, float pan) {
    const Preset& p = *preset_;
    // This one draw decides the kind. With noise_probability 0.15, u below 0.15 gives noise, u
    // below 0.60 an FM voice, and anything higher an oscillator.
    const float u = rng_.unit_float();
    if (u < p.noise_probability) {
      const auto type = static_cast<NoiseType>(rng_.pick32(3));
      ParamMap params;
      params.set("amplitude", rng_.uniform(0.2f, 0.5f));
      params.set("pan", pan);
      return {append(NodeKind::make_noise(type), std::move(params)), true, false};
    }
    const float fm_limit = p.noise_probability + 0.45f;
    if (u < fm_limit) {
      ParamMap params;
      params.set("frequency", freq);
      params.set("amplitude", rng_.uniform(0.4f, 0.8f));
      params.set("mod_depth", draw(p.fm_mod_depth));
      for (const char* port : kRatioPorts) {
        const float ratio = p.bright ? kInharmonicRatios[rng_.pick64(kInharmonicRatios.size())]
                                     : kHarmonicRatios[rng_.pick64(kHarmonicRatios.size())];
        params.set(port, ratio);
      }
      params.set("op1_depth", rng_.uniform(0.5f, 3.0f));
      params.set("op2_depth", rng_.uniform(0.2f, 1.5f));
      params.set("op3_depth", rng_.uniform(0.2f, 1.5f));
      params.set("feedback", rng_.uniform(0.0f, 0.3f));
      params.set("pan", pan);
      return {append(NodeKind::unit(NodeKind::Tag::FmVoice), std::move(params)), false, true};
    }
    const Wave wave = kWaves[rng_.pick32(static_cast<std::uint32_t>(kWaves.size()))];
    // Only a pulse gets a drawn width, and that draw comes after the wave pick; other waves keep
    // width 0.
    OscillatorType type{wave, 0.0f};
    if (wave == Wave::Pulse) type.width = rng_.uniform(0.1f, 0.9f);
    ParamMap params;
    params.set("frequency", freq);
    params.set("amplitude", rng_.uniform(0.4f, 0.8f));
    params.set("pan", pan);
    return {append(NodeKind::make_oscillator(type), std::move(params)), false, false};
  }

  // One voice: a source with its modulators, then its chain of effects, each
  // step drawing from the stream in this order.
  void add_voice(std::uint32_t i) {
    const float frequency = voice_frequency(i);  // drawn before the pan
    const float pan = voice_pan(i);
    const Source source = add_source(frequency, pan);
    // These steps run in the order of their draws; moving any of them changes every later value
    // drawn for this voice and each later one.
    modulate_depth(source.index);
    modulate_amplitude(source.index);
    if (open_) add_open_wanders(source);
    std::uint32_t tail = source.index;
    tail = maybe_effect(tail, kFolder);
    tail = maybe_filter(tail, source.noise);
    tail = maybe_effect(tail, kDelay);
    tail = maybe_effect(tail, kReverb);
    outputs_.push_back(tail);
    modulate_frequency(source.index);
  }

  // The voices climb through the frequency ranges from a random start; a
  // bright preset mostly keeps to the highest.
  float voice_frequency(std::uint32_t i) {
    // Example: with start_range_ 2 and three ranges, voices 0, 1 and 2 take ranges 2, 0 and 1.
    std::size_t range = (i + start_range_) % kFrequencyRanges.size();
    // Only bright presets take this Bernoulli draw, since && skips it for the others.
    if (preset_->bright && rng_.bernoulli(0.6)) range = 2;
    return draw(kFrequencyRanges[range]);
  }

  void modulate_depth(std::uint32_t s) {
    // Open mode uses a drift with a faster, deeper range; loop mode uses an Lfo at the preset's
    // slow rate.
    if (!rng_.bernoulli(open_ ? 0.85 : 0.5)) return;
    float rate, depth;
    if (open_) {
      rate = rng_.uniform(0.2f, 1.0f);
      depth = rng_.uniform(1.5f, 4.0f);
    } else {
      rate = draw(preset_->slow_rate);
      depth = rng_.uniform(0.5f, 2.0f);
    }
    control(modulator(open_, rate, depth), s, "mod_depth");
  }

  // A square Lfo chops the amplitude (its rate itself may wander in open
  // mode); open mode may let the amplitude wander instead.
  void modulate_amplitude(std::uint32_t s) {
    // The chop is a full-depth square Lfo. build_edges marks any Lfo that feeds an amplitude port
    // as rhythm.
    if (rng_.bernoulli(static_cast<double>(preset_->amplitude_lfo_probability))) {
      ParamMap params;
      params.set("rate", draw(preset_->amplitude_lfo_rate));
      params.set("depth", 1.0f);
      const std::uint32_t a = append(NodeKind::make_lfo(LfoShape::Square), std::move(params));
      control(a, s, "amplitude");
      if (open_ && rng_.bernoulli(0.45)) {
        const float rate = rng_.uniform(0.05f, 0.15f);
        control(modulator(true, rate, 0.2f), a, "rate");
      }
    } else if (open_) {
      maybe_drift(0.6, {0.15f, 0.7f}, {0.4f, 0.8f}, s, "amplitude");
    }
  }

  void add_open_wanders(const Source& source) {
    maybe_drift(0.5, {0.1f, 0.5f}, {0.25f, 0.45f}, source.index, "pan");
    // Only FM sources have ratio ports, so other sources skip this Bernoulli draw.
    if (source.fm && rng_.bernoulli(0.65)) {
      const char* port = kRatioPorts[rng_.pick64(3)];
      const float rate = rng_.uniform(0.1f, 0.6f);
      const float depth = rng_.uniform(0.25f, 0.6f);
      control(modulator(true, rate, depth), source.index, port);
    }
  }

  // The effect steps below each append their node after `tail` when drawn
  // and return the new end of the chain. The fold, the delay and the reverb
  // follow their recipe.
  std::uint32_t maybe_effect(std::uint32_t tail, const EffectRecipe& effect) {
    if (!rng_.bernoulli(effect.chance)) return tail;
    ParamMap params;
    for (const ParamDraw& param : effect.params) params.set(param.name, draw(param.range));
    const std::uint32_t node = append(NodeKind::unit(effect.tag), std::move(params));
    audio(tail, node);
    const WanderDraw& w = effect.wander;
    if (open_) maybe_drift(w.chance, w.rate, w.depth, node, w.port);
    return node;
  }

  // Noise is always filtered.
  std::uint32_t maybe_filter(std::uint32_t tail, bool noise) {
    // Noise sources skip the Bernoulli draw; other sources get a filter with probability 0.6.
    if (!noise && !rng_.bernoulli(0.6)) return tail;
    // Low-pass with probability 0.8; a high-pass draws its cutoff from the lower range of 40 to
    // 600 Hz.
    const FilterType type = rng_.bernoulli(0.8) ? FilterType::LowPass : FilterType::HighPass;
    ParamMap params;
    params.set("cutoff", type == FilterType::LowPass ? rng_.uniform(200.0f, 8000.0f)
                                                     : rng_.uniform(40.0f, 600.0f));
    params.set("resonance", rng_.uniform(0.5f, 8.0f));
    const std::uint32_t f = append(NodeKind::make_filter(type), std::move(params));
    audio(tail, f);
    // The cutoff is modulated with probability 0.9 in open mode, by a drift, and 0.6 in loop mode,
    // by an Lfo.
    if (rng_.bernoulli(open_ ? 0.9 : 0.6)) {
      float rate, depth;
      if (open_) {
        rate = rng_.uniform(0.1f, 0.8f);
        depth = rng_.uniform(1000.0f, 3000.0f);
      } else {
        rate = draw(preset_->cutoff_lfo_rate);
        depth = rng_.uniform(400.0f, 1500.0f);
      }
      control(modulator(open_, rate, depth), f, "cutoff");
    }
    return f;
  }

  // Open mode lets the pitch wander; loop mode may give it a slow vibrato.
  void modulate_frequency(std::uint32_t s) {
    if (open_) {
      maybe_drift(0.7, {0.2f, 1.0f}, {30.0f, 200.0f}, s, "frequency");
    } else if (rng_.bernoulli(0.5)) {
      const float rate = draw(preset_->slow_rate);
      const float depth = rng_.uniform(5.0f, 100.0f);
      control(modulator(false, rate, depth), s, "frequency");
    }
  }

  void cross_modulate() {
    const std::size_t n = outputs_.size();
    // With fewer than two voices no draw is taken; otherwise the link is made with probability
    // 0.6.
    if (n <= 1 || !rng_.bernoulli(0.6)) return;
    const std::uint64_t a = rng_.pick64(n);
    std::uint64_t b = rng_.pick64(n);
    // A repeated pick moves to the next voice, wrapping round: with n = 3, a = 2 and b = 2 give b
    // = 0, so a voice never modulates itself.
    if (b == a) b = (a + 1) % n;
    // The source is one voice's chain end and the target another voice's chain end, wired to its
    // "frequency" port.
    control(outputs_[a], outputs_[b], "frequency");
  }

  RandomStream rng_;
  std::uint32_t voices_;
  bool open_;
  SoundGraph graph_;
  const Preset* preset_ = nullptr;
  std::uint64_t start_range_ = 0;
  std::vector<std::uint32_t> outputs_;
};

}  // namespace

std::uint32_t add_mod_source(std::vector<GraphNode>& nodes, RandomStream& rng, bool drift,
                             float rate, float depth) {
  const NodeKind kind =
      drift ? NodeKind::unit(NodeKind::Tag::Drift)
            : NodeKind::make_lfo(
                  kLfoShapes[rng.pick32(static_cast<std::uint32_t>(kLfoShapes.size()))]);
  ParamMap params;
  params.set("rate", rate);
  params.set("depth", depth);
  const auto index = static_cast<std::uint32_t>(nodes.size());
  nodes.push_back(GraphNode{index, kind, std::move(params)});
  return index;
}

float voice_pan_centre(std::uint32_t i, std::uint32_t voices) {
  // For 3 voices, i = 0, 1 and 2 give 0.1, 0.5 and 0.9. Each step is a separate float operation,
  // rounded on its own.
  float centre = static_cast<float>(i) * 0.8f;
  centre = centre / static_cast<float>(voices - 1);
  return centre + 0.1f;
}

SoundGraph generate_random_graph(std::uint64_t seed, std::uint32_t voices, bool open) {
  return Generator(seed, voices, open).run();
}

}  // namespace tonalith
