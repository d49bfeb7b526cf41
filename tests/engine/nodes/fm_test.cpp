/*
 * Tests FmVoice, whose three operators form a chain: each takes the previous operator's output,
 * plus ratio times the voice phase, plus feedback times its own last output; the last operator's
 * output, scaled by mod_depth, offsets the carrier phase. Results are checked against a plain
 * sine, a double-precision recursion, and a per-sample float ReferenceVoice that process_group
 * must match bit for bit. WaveFolder's fold curve, mix blend and clamps are tested too.
 */
#include "engine/nodes/fm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nodes/oscillator.h"
#include "engine/nodes/vector_math.h"

namespace tonalith {
namespace {

// The output is prefilled with 123 so an unwritten sample shows; the input is null since these
// nodes make their own signal.
std::vector<float> render(AudioNode& node, std::size_t n) {
  std::vector<float> out(n, 123.0f);
  node.process(nullptr, out.data(), n);
  return out;
}

TEST(FmVoiceTest, ConstructionDefaults) {
  const FmVoice voice(48000.0f);
  EXPECT_EQ(voice.frequency(), 220.0f);
  EXPECT_EQ(voice.amplitude(), 0.5f);
  EXPECT_EQ(voice.mod_depth(), 1.0f);
  EXPECT_EQ(voice.phase(), 0.0f);
  const auto& ops = voice.operators();
  // Rows are ratio, depth and feedback for operators 1 to 3; only operator 2 has feedback.
  const float expected[3][3] = {{2.0f, 1.5f, 0.0f}, {3.01f, 0.8f, 0.1f}, {0.5f, 0.5f, 0.0f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ops[i].ratio, expected[i][0]);
    EXPECT_EQ(ops[i].depth, expected[i][1]);
    EXPECT_EQ(ops[i].feedback, expected[i][2]);
    EXPECT_EQ(ops[i].last_output, 0.0f);
  }
  EXPECT_EQ(FmVoice(48000.0f, 110.0f).frequency(), 110.0f);
}

TEST(FmVoiceTest, ZeroDepthsGiveThePlainSine) {
  FmVoice voice(48000.0f, 331.0f);
  for (const char* name : {"op1_depth", "op2_depth", "op3_depth", "feedback"})
    voice.set_param(name, 0.0f);
  voice.set_param("amplitude", 0.8f);
  voice.set_param("mod_depth", 3.0f);
  Oscillator sine(48000.0f, {OscillatorType::Wave::Sine, 0.0f}, 331.0f);
  sine.set_param("amplitude", 0.8f);
  // With every operator silent the modulation term is 0, so mod_depth 3 has no effect and the
  // carrier must equal Oscillator's sine exactly for 8 blocks, phase accumulation included.
  for (int block = 0; block < 8; ++block) ASSERT_EQ(render(voice, 512), render(sine, 512)) << block;
}

// Operators have no phase of their own: operator 3 at ratio 3.25 follows
// 3.25 x the voice's phase and restarts with it at every wrap.
TEST(FmVoiceTest, OperatorPhaseIsARatioOfTheVoicePhase) {
  // At 8 Hz sampling a 1 Hz voice steps its phase by 1/8, so 16 samples span two cycles; operators
  // 1 and 2 are silenced, so operator 3 gets no input from the chain.
  FmVoice voice(8.0f, 1.0f);
  voice.set_param("op1_depth", 0.0f);
  voice.set_param("op2_depth", 0.0f);
  voice.set_param("feedback", 0.0f);
  voice.set_param("op3_ratio", 3.25f);
  voice.set_param("op3_depth", 0.25f);
  voice.set_param("mod_depth", 0.5f);
  voice.set_param("amplitude", 1.0f);
  const auto out = render(voice, 16);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double p = (i % 8) / 8.0;
    // Example at sample 2: p = 0.25 and operator 3 sits at 0.8125 cycles, so m =
    // 0.25·sin(2π·0.8125) ≈ -0.177 and the carrier runs at 0.25 - 0.088 cycles.
    const double m = 0.25 * std::sin(2.0 * M_PI * 3.25 * p);
    EXPECT_NEAR(out[i], std::sin(2.0 * M_PI * (p + 0.5 * m)), 1e-5) << "sample " << i;
  }
}

// The default chain (operator 2 hears itself), against a double-precision
// reference. Larger feedback makes the recursion chaotic, so this keeps the
// default, where rounding differences stay small.
TEST(FmVoiceTest, OperatorChainWithFeedback) {
  FmVoice voice(48000.0f, 440.0f);
  const auto out = render(voice, 2048);
  // Values written as 3.01f, 0.8f and 0.1f take the float-rounded values the voice stores, so only
  // the arithmetic precision differs.
  const double ratio[3] = {2.0, 3.01f, 0.5}, depth[3] = {1.5, 0.8f, 0.5},
               feedback[3] = {0.0, 0.1f, 0.0};
  double last[3] = {0, 0, 0};
  // The phase itself is accumulated in single precision, as the voice does,
  // so that only the per-sample arithmetic is compared.
  float p = 0.0f;
  const float inc = 440.0f / 48000.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double m = 0.0;
    for (int k = 0; k < 3; ++k) {
      // Angles are in cycles; last[k] is this operator's previous output, and m carries the
      // preceding operator's output down the chain.
      const double a = feedback[k] * last[k] + (m + p * ratio[k]);
      last[k] = depth[k] * std::sin(2.0 * M_PI * a);
      m = last[k];
    }
    // Default amplitude 0.5 and mod_depth 1 give 0.5·sin(2π(p + m)); the 1e-4 tolerance absorbs
    // float-versus-double rounding.
    ASSERT_NEAR(out[i], 0.5 * std::sin(2.0 * M_PI * (p + m)), 1e-4) << "sample " << i;
    p += inc;
    if (p >= 1.0f) p -= 1.0f;
  }
}

// The voice's rule one sample at a time, with the engine's sine.
struct ReferenceVoice {
  // Copies the voice's current operators, last outputs and phase, so the reference continues from
  // exactly the same state.
  explicit ReferenceVoice(const FmVoice& v)
      : ops(v.operators()), amplitude(v.amplitude()), mod_depth(v.mod_depth()), phase(v.phase()) {}

  std::vector<float> render(float frequency, std::size_t n) {
    std::vector<float> out(n);
    // The 48000 Hz rate is fixed here, so only voices built at that rate can be compared.
    const float increment = frequency / 48000.0f;
    for (float& sample : out) {
      float m = 0.0f;
      for (FmOperator& op : ops) {
        const float a = op.feedback * op.last_output + (m + phase * op.ratio);
        // The exact comparison depends on using the engine's vmath::sin with 2π as a float
        // constant.
        op.last_output = op.depth * vmath::sin(6.2831855f * a);
        m = op.last_output;
      }
      sample = amplitude * vmath::sin(6.2831855f * (phase + mod_depth * m));
      phase += increment;
      if (phase >= 1.0f) phase -= 1.0f;
    }
    return out;
  }

  std::array<FmOperator, 3> ops;
  float amplitude, mod_depth, phase;
};

// Voices rendered side by side in lanes, over blocks of many lengths (state
// carried across them, parameters changed between them), give exactly the
// samples of the rule applied one sample at a time.
TEST(FmVoiceTest, GroupedVoicesFollowTheRuleExactly) {
  // Voices differ in frequency, op1 ratio and depth, feedback and mod_depth, so any lane picking
  // up another voice's state would show; voice 0 has no feedback.
  constexpr std::size_t kVoices = 6;
  std::vector<FmVoice> voices;
  for (std::size_t v = 0; v < kVoices; ++v) {
    const float f = static_cast<float>(v);
    FmVoice& voice = voices.emplace_back(48000.0f, 90.0f + 173.0f * f);
    voice.set_param("op1_ratio", 0.5f + f);
    voice.set_param("op2_ratio", 3.01f);
    voice.set_param("op1_depth", 0.5f + 0.4f * f);
    voice.set_param("feedback", 0.05f * f);
    voice.set_param("mod_depth", 1.0f + 0.5f * f);
    voice.set_param("amplitude", 0.7f);
  }
  // References are built after the parameters are set, so they start in each voice's exact state.
  std::vector<ReferenceVoice> reference(voices.begin(), voices.end());
  // Lengths run from 1 to 5, either side of 256, and up to 700; phase and operator outputs carry
  // over from one call to the next in both voices and references.
  for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 255u, 256u, 257u, 700u}) {
    std::vector<std::vector<float>> out(kVoices, std::vector<float>(n));
    std::vector<FmVoice*> ptrs;
    std::vector<float*> outs;
    for (std::size_t v = 0; v < kVoices; ++v) {
      ptrs.push_back(&voices[v]);
      outs.push_back(out[v].data());
    }
    FmVoice::process_group(ptrs.data(), outs.data(), kVoices, n);
    for (std::size_t v = 0; v < kVoices; ++v) {
      // Vectors are compared with ==, so every sample must match bit for bit, and so must each
      // operator's last output.
      ASSERT_EQ(out[v], reference[v].render(voices[v].frequency(), n))
          << "voice " << v << " n " << n;
      for (std::size_t j = 0; j < 3; ++j)
        ASSERT_EQ(voices[v].operators()[j].last_output, reference[v].ops[j].last_output);
    }
    // Between blocks, operator 3's ratio changes on one voice and the change is mirrored in its
    // reference; for n = 700 that means voice 4 gets ratio 0.
    voices[n % kVoices].set_param("op3_ratio", 0.25f * static_cast<float>(n % 7));
    reference[n % kVoices].ops[2].ratio = 0.25f * static_cast<float>(n % 7);
  }
}

TEST(FmVoiceTest, ParameterNames) {
  FmVoice voice(48000.0f);
  voice.set_param("feedback", 0.2f);
  for (const auto& op : voice.operators()) EXPECT_EQ(op.feedback, 0.2f);

  // Names number the operators from 1, so op2_ratio writes ops[1] and op1_ratio writes ops[0]; the
  // single name feedback sets all three.
  voice.set_param("op2_ratio", 4.0f);
  voice.set_param("op3_depth", -2.0f);  // no clamps
  voice.set_param("op1_ratio", 7.0f);
  const auto& ops = voice.operators();
  EXPECT_EQ(ops[0].ratio, 7.0f);
  EXPECT_EQ(ops[1].ratio, 4.0f);
  EXPECT_EQ(ops[2].ratio, 0.5f);
  EXPECT_EQ(ops[0].depth, 1.5f);
  EXPECT_EQ(ops[1].depth, 0.8f);
  EXPECT_EQ(ops[2].depth, -2.0f);

  const auto before = voice.operators();
  // Out-of-range, wrong-case, misspelled and unknown names all leave every operator untouched.
  for (const char* name : {"op0_ratio", "op4_ratio", "op1_Ratio", "op1_feedback", "op2_dept",
                           "op2_depths", "op1ratio", "Feedback", "pan"}) {
    voice.set_param(name, 99.0f);
  }
  // set_op counts from 0: index 3 is ignored, as is the field name feedback, while index 1 with
  // depth writes ops[1].
  voice.set_op(3, "ratio", 99.0f);
  voice.set_op(0, "feedback", 99.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(voice.operators()[i].ratio, before[i].ratio);
    EXPECT_EQ(voice.operators()[i].depth, before[i].depth);
    EXPECT_EQ(voice.operators()[i].feedback, before[i].feedback);
  }
  voice.set_op(1, "depth", 0.125f);
  EXPECT_EQ(voice.operators()[1].depth, 0.125f);

  voice.set_param("frequency", -3.0f);
  voice.set_param("amplitude", 9.0f);
  voice.set_param("mod_depth", 12.0f);
  EXPECT_EQ(voice.frequency(), -3.0f);
  EXPECT_EQ(voice.amplitude(), 9.0f);
  EXPECT_EQ(voice.mod_depth(), 12.0f);
}

TEST(FmVoiceTest, ResetRestartsTheVoice) {
  FmVoice used(48000.0f, 300.0f);
  render(used, 777);
  used.reset();
  EXPECT_EQ(used.phase(), 0.0f);
  for (const auto& op : used.operators()) EXPECT_EQ(op.last_output, 0.0f);
  FmVoice fresh(48000.0f, 300.0f);
  // After reset, the voice that rendered 777 samples produces exactly what a fresh voice does.
  EXPECT_EQ(render(used, 512), render(fresh, 512));
}

TEST(WaveFolderTest, FoldValues) {
  struct Case {
    float fold, mix, x, expected;
  };
  // These expectations fit (1 - mix)·x + mix·sin(π·fold·x): fold 3 with x 0.25 gives sin(3π/4) ≈
  // 0.7071, and fold 2, mix 0.5, x 0.25 gives 0.125 + 0.5 = 0.625.
  const Case cases[] = {
      {1.0f, 1.0f, 0.5f, 1.0f},        {1.0f, 1.0f, 1.0f, 0.0f},        {1.0f, 1.0f, -0.5f, -1.0f},
      {3.0f, 1.0f, 1.0f / 6.0f, 1.0f}, {3.0f, 1.0f, 0.25f, 0.7071068f}, {2.0f, 0.5f, 0.25f, 0.625f},
      {20.0f, 0.0f, 0.3f, 0.3f},
  };
  for (const Case& c : cases) {
    WaveFolder folder;
    folder.set_param("fold", c.fold);
    folder.set_param("mix", c.mix);
    float out = 0.0f;
    folder.process(&c.x, &out, 1);
    EXPECT_NEAR(out, c.expected, 1e-6f) << "fold " << c.fold << " mix " << c.mix << " x " << c.x;
  }
}

TEST(WaveFolderTest, DryMixIsExactAndClampsApply) {
  WaveFolder folder;
  EXPECT_EQ(folder.fold(), 3.0f);
  EXPECT_EQ(folder.mix(), 1.0f);
  folder.set_param("mix", 0.0f);
  const std::vector<float> in = {-2.0f, -0.3f, 0.0f, 0.7f, 5.0f};
  std::vector<float> out(in.size());
  folder.process(in.data(), out.data(), in.size());
  EXPECT_EQ(out, in);

  struct Case {
    const char* name;
    float value, fold, mix;
  };
  // Fold is clamped to [1, 20] and mix to [0, 1], starting from the defaults 3 and 1; names are
  // case-sensitive.
  const Case cases[] = {{"fold", 0.5f, 1.0f, 1.0f}, {"fold", 50.0f, 20.0f, 1.0f},
                        {"fold", 7.0f, 7.0f, 1.0f}, {"mix", 3.0f, 3.0f, 1.0f},
                        {"mix", -1.0f, 3.0f, 0.0f}, {"Fold", 9.0f, 3.0f, 1.0f}};
  for (const Case& c : cases) {
    WaveFolder f;
    f.set_param(c.name, c.value);
    EXPECT_EQ(f.fold(), c.fold) << c.name << " " << c.value;
    EXPECT_EQ(f.mix(), c.mix) << c.name << " " << c.value;
  }
}

}  // namespace
}  // namespace tonalith
