// The parameters that nodes know, as numbers. A name is resolved once (at
// load, or when an export passes one); the audio path passes only ids.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tonalith {

enum class ParamId : std::uint8_t {
  Frequency,
  Amplitude,
  Attack,
  Decay,
  Sustain,
  Release,
  Cutoff,
  Resonance,
  Drive,
  Mix,
  DelayTime,
  Feedback,
  RoomSize,
  Damping,
  Rate,
  Depth,
  ModDepth,
  Op1Ratio,
  Op2Ratio,
  Op3Ratio,
  Op1Depth,
  Op2Depth,
  Op3Depth,
  Fold,
};

// The names, in the order of ParamId.
inline constexpr std::array<std::string_view, 24> kParamNames = {
    "frequency", "amplitude", "attack",    "decay",     "sustain",    "release",
    "cutoff",    "resonance", "drive",     "mix",       "delay_time", "feedback",
    "room_size", "damping",   "rate",      "depth",     "mod_depth",  "op1_ratio",
    "op2_ratio", "op3_ratio", "op1_depth", "op2_depth", "op3_depth",  "fold",
};

// Exact, case-sensitive match; nothing for a name no node knows.
constexpr std::optional<ParamId> param_id(std::string_view name) noexcept {
  for (std::size_t i = 0; i < kParamNames.size(); ++i)
    if (kParamNames[i] == name) return static_cast<ParamId>(i);
  return std::nullopt;
}

}  // namespace tonalith
