// Control connections at block rate: the ports they can modulate, and how
// one number taken from the source's block moves the target's parameter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/graph/global_params.h"
#include "engine/nodes/param_id.h"

namespace tonalith {

enum class ControlPort : std::uint8_t {
  Frequency,
  ModDepth,
  Amplitude,
  Op1Ratio,
  Op2Ratio,
  Op3Ratio,
  Cutoff,
  Rate,
  DelayTime,
  Fold,
  Mix,
  Pan,
};

// Exact, case-sensitive match; nothing for a port that cannot be modulated.
std::optional<ControlPort> control_port(std::string_view to_port) noexcept;

// The node parameter a port sets; nothing for "pan", which the engine
// holds itself.
std::optional<ParamId> param_of(ControlPort port) noexcept;

// A control connection resolved at load: its source, its port and the
// target's load-time value of that port.
struct ControlInput {
  std::size_t source;
  ControlPort port;
  bool modulator_source;  // Lfo or Drift: reduced to the mean, else RMS
  bool has_base;
  float base;
};

// The source's block as one number: the mean for a modulator source, else
// the RMS; 0 for an empty block.
float source_value(const float* samples, std::size_t n, bool modulator_source) noexcept;

// The value the port is set to for the source value v. Every mapping starts
// from the load-time base, so two connections to one port do not add up:
// the later one wins. rhythm_flag is the target's.
float control_value(const ControlInput& input, float v, const GlobalParams& globals,
                    bool rhythm_flag, float sample_rate) noexcept;

}  // namespace tonalith
