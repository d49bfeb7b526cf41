// Every node's audio-thread operations must leave the heap alone. This file
// replaces the global allocation functions to count calls.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/nodes/biquad_filter.h"
#include "engine/nodes/delay_line.h"
#include "engine/nodes/distortion.h"
#include "engine/nodes/envelope.h"
#include "engine/nodes/fm.h"
#include "engine/nodes/modulator.h"
#include "engine/nodes/oscillator.h"
#include "engine/nodes/reverb.h"
#include "tests/support/counting_allocator.h"

using counting_allocator::allocations;

namespace tonalith {
namespace {

// Builds one node of each type before counting starts, so construction allocations are excluded.
std::vector<std::unique_ptr<AudioNode>> one_of_each() {
  constexpr float kRate = 48000.0f;
  std::vector<std::unique_ptr<AudioNode>> nodes;
  nodes.push_back(std::make_unique<Oscillator>(kRate, OscillatorType::pulse(0.3f)));
  nodes.push_back(std::make_unique<NoiseGenerator>(NoiseType::Pink));
  nodes.push_back(std::make_unique<AdsrEnvelope>(kRate));
  nodes.push_back(std::make_unique<Lfo>(kRate, LfoShape::Sine));
  nodes.push_back(std::make_unique<Drift>(kRate, 20.0f));
  nodes.push_back(std::make_unique<BiquadFilter>(kRate, FilterType::HighPass));
  nodes.push_back(std::make_unique<Distortion>());
  nodes.push_back(std::make_unique<DelayLine>(kRate));
  nodes.push_back(std::make_unique<Reverb>(kRate));
  nodes.push_back(std::make_unique<FmVoice>(kRate));
  nodes.push_back(std::make_unique<WaveFolder>());
  return nodes;
}

TEST(NoAllocationTest, ProcessSetParamAndResetNeverAllocate) {
  auto nodes = one_of_each();
  // A zero count here would mean the counting operator new is not linked in, and the later check
  // would then prove nothing.
  ASSERT_GT(allocations.load(), 0) << "the counting operator new is not in use";
  std::vector<float> in(512, 0.25f), out(512);
  // Some nodes know these names and some do not; the last is long enough that turning it into a
  // std::string would allocate.
  const char* names[] = {
      "frequency", "amplitude", "cutoff", "delay_time", "room_size",
      "op2_ratio", "feedback",  "rate",   "mix",        "unknown_name_longer_than_sso"};
  // Counting starts here, after the nodes and buffers already exist.
  const long before = allocations.load();
  // Four rounds of process, then set_param with every name, then reset, so an allocation that
  // appears only on a later call or after a reset is caught too.
  for (int round = 0; round < 4; ++round) {
    for (auto& node : nodes) {
      node->process(in.data(), out.data(), out.size());
      for (const char* name : names) node->set_param(name, 0.5f);
      node->reset();
    }
  }
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace tonalith
