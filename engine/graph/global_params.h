// The seven global controls: the one table of their names, defaults and
// clamps. The engine, the offline render and the application's services
// all read it (the application only this header: it binds the engine at
// run time and links none of it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/nodes/dsp_math.h"

namespace tonalith {

// In the order a fresh engine takes over another engine's values.
enum class GlobalId : std::uint8_t {
  Pitch,
  ModDepth,
  FilterCutoff,
  Feedback,
  Drive,
  Volume,
  Rhythm
};

// One row of the table: a control's name, default and clamp.
struct GlobalParamInfo {
  GlobalId id;
  std::string_view name;
  // Double, as the application keeps the values; the engine's single
  // precision default is this value rounded.
  double default_value;
  float low;
  // The upper clamp; for the filter cutoff a share of the sample rate.
  float high;
  bool high_is_share_of_rate;

  constexpr float upper_bound(float sample_rate) const {
    return high_is_share_of_rate ? high * sample_rate : high;
  }
};

// Indexed by GlobalId.
inline constexpr std::array<GlobalParamInfo, 7> kGlobalParams = {{
    {GlobalId::Pitch, "master_pitch", 1.0, 0.25f, 4.0f, false},
    {GlobalId::ModDepth, "master_mod_depth", 1.0, 0.0f, 5.0f, false},
    {GlobalId::FilterCutoff, "master_filter_cutoff", 1000.0, 50.0f, dsp::kMaxFrequencyShare, true},
    {GlobalId::Feedback, "master_feedback", 0.0, 0.0f, 0.9f, false},
    {GlobalId::Drive, "master_drive", 1.0, 1.0f, 20.0f, false},
    {GlobalId::Volume, "master_volume", 0.8, 0.0f, 1.0f, false},
    {GlobalId::Rhythm, "master_rhythm", 1.0, 0.25f, 4.0f, false},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kGlobalParams.size(); ++i)
        if (static_cast<std::size_t>(kGlobalParams[i].id) != i) return false;
      return true;
    }(),
    "the table is indexed by GlobalId");

constexpr const GlobalParamInfo& global_info(GlobalId id) {
  return kGlobalParams[static_cast<std::size_t>(id)];
}

// Exact, case-sensitive match; nothing for any other name.
constexpr std::optional<GlobalId> global_id(std::string_view name) {
  for (const GlobalParamInfo& info : kGlobalParams)
    if (info.name == name) return info.id;
  return std::nullopt;
}

// The seven stored values, each at its default until set.
struct GlobalParams {
  float master_pitch = static_cast<float>(global_info(GlobalId::Pitch).default_value);
  float master_mod_depth = static_cast<float>(global_info(GlobalId::ModDepth).default_value);
  float master_filter_cutoff =
      static_cast<float>(global_info(GlobalId::FilterCutoff).default_value);
  float master_feedback = static_cast<float>(global_info(GlobalId::Feedback).default_value);
  float master_drive = static_cast<float>(global_info(GlobalId::Drive).default_value);
  float master_volume = static_cast<float>(global_info(GlobalId::Volume).default_value);
  float master_rhythm = static_cast<float>(global_info(GlobalId::Rhythm).default_value);

  constexpr float& operator[](GlobalId id) { return this->*field(id); }
  constexpr float operator[](GlobalId id) const { return this->*field(id); }

  friend bool operator==(const GlobalParams&, const GlobalParams&) = default;

 private:
  static constexpr float GlobalParams::*field(GlobalId id) {
    switch (id) {
      case GlobalId::Pitch:
        return &GlobalParams::master_pitch;
      case GlobalId::ModDepth:
        return &GlobalParams::master_mod_depth;
      case GlobalId::FilterCutoff:
        return &GlobalParams::master_filter_cutoff;
      case GlobalId::Feedback:
        return &GlobalParams::master_feedback;
      case GlobalId::Drive:
        return &GlobalParams::master_drive;
      case GlobalId::Volume:
        return &GlobalParams::master_volume;
      case GlobalId::Rhythm:
        break;
    }
    return &GlobalParams::master_rhythm;
  }
};

}  // namespace tonalith
