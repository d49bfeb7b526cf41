// The master chain keeps the output centred on zero: an asymmetric waveform
// or a generated sound with a constant offset leaves no offset in what is
// heard or rendered, while the lowest generated pitch passes unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/graph/master_chain.h"
#include "engine/graph/random.h"
#include "engine/nodes/dsp_math.h"
#include "tests/engine/engine/graph_builder.h"

namespace tonalith {
namespace {

using namespace testing_support;

// Renders seconds of sound in 512-frame blocks, as offline rendering does.
std::vector<float> render_blocks(GraphEngine& engine, float seconds) {
  const auto frames = static_cast<std::size_t>(seconds * engine.sample_rate());
  std::vector<float> out(2 * frames, 0.0f);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min<std::size_t>(512, frames - done);
    engine.process(out.data() + 2 * done, 2 * n);
    done += n;
  }
  return out;
}

// The larger |mean| of the two channels over frames [from, to).
double largest_offset(const std::vector<float>& out, std::size_t from, std::size_t to) {
  double left = 0.0, right = 0.0;
  for (std::size_t i = from; i < to; ++i) {
    left += out[2 * i];
    right += out[2 * i + 1];
  }
  const auto n = static_cast<double>(to - from);
  return std::max(std::fabs(left / n), std::fabs(right / n));
}

double rms(const std::vector<float>& x, std::size_t from) {
  double sum = 0.0;
  for (std::size_t i = from; i < x.size(); ++i) sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(x.size() - from));
}

TEST(DcBlocker, RemovesAConstantAndPassesTheLowestPitch) {
  for (float rate : {48000.0f, 44100.0f, 96000.0f}) {
    SCOPED_TRACE(rate);
    DcBlocker constant(rate);
    std::vector<float> ones(static_cast<std::size_t>(rate / 2), 0.7f);
    constant.process(ones.data(), ones.size());
    EXPECT_LT(std::fabs(ones.back()), 1e-6f);

    // A 40 Hz sine over whole periods, after the step response has died.
    DcBlocker blocker(rate);
    const auto period = static_cast<std::size_t>(rate / 40.0f);
    std::vector<float> sine(40 * period), passed;
    for (std::size_t i = 0; i < sine.size(); ++i)
      sine[i] = 0.5f * std::sin(dsp::kTwoPi * 40.0f * static_cast<float>(i) / rate);
    passed = sine;
    blocker.process(passed.data(), passed.size());
    const double gain_db = 20.0 * std::log10(rms(passed, 20 * period) / rms(sine, 20 * period));
    EXPECT_LT(std::fabs(gain_db), 0.1);
  }
}

TEST(DcBlocker, CarriesItsMemoryAcrossBlocksAndResets) {
  std::vector<float> signal(1000);
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = 0.3f + 0.01f * static_cast<float>(i);
  DcBlocker whole(48000.0f), split(48000.0f);
  std::vector<float> a = signal, b = signal;
  whole.process(a.data(), a.size());
  split.process(b.data(), 333);
  split.process(b.data() + 333, b.size() - 333);
  EXPECT_EQ(a, b);

  split.reset();
  std::vector<float> again = signal;
  split.process(again.data(), again.size());
  std::vector<float> fresh = signal;
  DcBlocker(48000.0f).process(fresh.data(), fresh.size());
  EXPECT_EQ(again, fresh);
}

// A pulse of width 0.8 has the mean 0.6 times its amplitude, and the
// saturation and the compressor then turn its asymmetric wave into an offset
// of their own. Both for a fresh engine (as live output runs it, drive 2)
// and with the stored globals applied (as a render does, drive 1).
TEST(DcOffset, PulseOfWidthPointEightIsCentred) {
  for (const bool globals_applied : {false, true}) {
    for (const float frequency : {440.0f, 110.0f}) {
      SCOPED_TRACE(testing::Message() << frequency << " Hz, globals applied " << globals_applied);
      SoundGraph g;
      add(g, make_node(NodeKind::make_oscillator(OscillatorType::pulse(0.8f)),
                       {{"frequency", frequency}}));
      GraphEngine engine(48000.0f, 512);
      engine.load_graph(g);
      if (globals_applied) engine.set_global_params(GlobalParams{});
      const std::vector<float> out = render_blocks(engine, 2.0f);
      EXPECT_LT(largest_offset(out, 48000, 96000), 0.001);
    }
  }
}

// Loop-mode sounds without noise, so that every rendering of them is the
// same, which carried offsets from 0.04 to 0.49.
TEST(DcOffset, GeneratedSoundsAreCentredAfterHalfASecond) {
  for (const std::uint64_t seed : {9u, 16u, 21u, 24u, 28u}) {
    for (const float rate : {48000.0f, 44100.0f}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " at " << rate << " Hz");
      GraphEngine engine(rate, 512);
      engine.load_graph(generate_random_graph(seed, 4, false));
      if (rate == 48000.0f) engine.set_global_params(GlobalParams{});
      const std::vector<float> out = render_blocks(engine, 3.0f);
      EXPECT_LT(largest_offset(out, static_cast<std::size_t>(rate / 2), out.size() / 2), 0.005);
    }
  }
}

}  // namespace
}  // namespace tonalith
