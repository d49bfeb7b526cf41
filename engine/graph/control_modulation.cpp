/*
 * Maps control connections onto node parameters once per block. The port is resolved from its name
 * at load, through an index into kPorts whose order must match ControlPort. Each block, a source's
 * samples are reduced to one number, and control_value turns that number into the port's new
 * value. It starts from the load-time base and the current globals, then clamps the result to the
 * port's range.
 */
#include "engine/graph/control_modulation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/nodes/delay_line.h"
#include "engine/nodes/dsp_math.h"
#include "engine/nodes/modulator.h"

namespace tonalith {
namespace {

using dsp::clamp;

// A port a control connection can drive, and the node parameter behind it.
struct PortInfo {
  std::string_view name;
  std::optional<ParamId> param;
};

// In the order of ControlPort.
constexpr std::array<PortInfo, 12> kPorts = {{
    {"frequency", ParamId::Frequency},
    {"mod_depth", ParamId::ModDepth},
    {"amplitude", ParamId::Amplitude},
    {"op1_ratio", ParamId::Op1Ratio},
    {"op2_ratio", ParamId::Op2Ratio},
    {"op3_ratio", ParamId::Op3Ratio},
    {"cutoff", ParamId::Cutoff},
    {"rate", ParamId::Rate},
    {"delay_time", ParamId::DelayTime},
    {"fold", ParamId::Fold},
    {"mix", ParamId::Mix},
    {"pan", std::nullopt},
}};

}  // namespace

// Linear scan of kPorts, with the matching index cast to the enumerator, so the table order is the
// enum order.
std::optional<ControlPort> control_port(std::string_view to_port) noexcept {
  for (std::size_t i = 0; i < kPorts.size(); ++i)
    if (kPorts[i].name == to_port) return static_cast<ControlPort>(i);
  return std::nullopt;
}

std::optional<ParamId> param_of(ControlPort port) noexcept {
  // Indexes the table directly by the enumerator's value; the port must be one of the twelve
  // enumerators.
  return kPorts[static_cast<std::size_t>(port)].param;
}

float source_value(const float* samples, std::size_t n, bool modulator_source) noexcept {
  // The divisor is at least 1, so an empty block gives 0 rather than 0/0.
  const float count = static_cast<float>(std::max<std::size_t>(n, 1));
  float sum = 0.0f;
  if (modulator_source) {
    for (std::size_t i = 0; i < n; ++i) sum += samples[i];
    return sum / count;
  }
  for (std::size_t i = 0; i < n; ++i) sum += samples[i] * samples[i];
  // Non-modulator sources give their RMS, which is never negative.
  return std::sqrt(sum / count);
}

float control_value(const ControlInput& input, float v, const GlobalParams& globals,
                    bool rhythm_flag, float sample_rate) noexcept {
  // The common upper limit for frequency-like ports, a fixed share of the sample rate.
  const float hi = dsp::kMaxFrequencyShare * sample_rate;
  const bool mean = input.modulator_source;
  const float b = input.base;
  switch (input.port) {
    case ControlPort::Frequency: {
      const float pitched = globals.master_pitch * b;
      // A mean source adds v in hertz, while an RMS source scales the base. With base 440, pitch 1
      // and v 0.5, the mean case gives 440.5 and the RMS case gives 660.
      return clamp(mean ? pitched + v : pitched * (1.0f + v), 1.0f, hi);
    }
    case ControlPort::ModDepth: {
      const float depth = input.has_base ? globals.master_mod_depth * b : globals.master_mod_depth;
      return clamp(mean ? depth + v : depth * (1.0f + v), 0.0f, 20.0f);
    }
    case ControlPort::Amplitude:
      return clamp((input.has_base ? b : 0.5f) * (1.0f + v), 0.0f, 1.0f);
    case ControlPort::Op1Ratio:
    case ControlPort::Op2Ratio:
    case ControlPort::Op3Ratio:
      return clamp(b * (1.0f + v), 0.1f, 16.0f);
    case ControlPort::Cutoff: {
      const float cutoff = input.has_base ? b : 1000.0f;
      // For a mean source, v/1000 octaves: v 1000 doubles a 1000 Hz cutoff to 2000. For an RMS
      // source, v 0.5 also doubles it.
      return clamp(mean ? cutoff * std::exp2(v / 1000.0f) : cutoff * (1.0f + 2.0f * v), 30.0f, hi);
    }
    case ControlPort::Rate: {
      const float m = rhythm_flag ? globals.master_rhythm : 1.0f;
      // Only a target with rhythm_flag set follows master_rhythm.
      return clamp((input.has_base ? b : 1.0f) * m * (1.0f + v), Lfo::kMinRate, Lfo::kMaxRate);
    }
    case ControlPort::DelayTime:
      // The floor is ten times the delay node's own on purpose: modulation
      // never takes a delay below 10 ms.
      return clamp(((input.has_base ? b : 0.3f) / globals.master_rhythm) * (1.0f + v), 0.01f,
                   DelayLine::kMaxDelayTime);
    case ControlPort::Fold:
      return clamp((input.has_base ? b : 3.0f) * (1.0f + v), 1.0f, 20.0f);
    case ControlPort::Mix:
      // Mix and pan move additively, not by scaling, and use their own default bases.
      return clamp((input.has_base ? b : 0.3f) + v, 0.05f, 0.85f);
    case ControlPort::Pan:
      return clamp((input.has_base ? b : 0.5f) + v, 0.0f, 1.0f);
  }
  // Reached only for a port value outside the enumerators.
  return v;
}

}  // namespace tonalith
