// The seven global controls of the engine: the one table of their names,
// defaults, clamps and the order the application lists and sends them.
// The engine clamps and applies the values by this table; the application
// builds its tuning rows and default values from it. C++ only, and
// self-contained: it needs nothing of the engine beyond this folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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

// Indexed by GlobalId. The cutoff's upper clamp, 0.49 of the sample rate,
// is the share the engine's filters stop at.
inline constexpr std::array<GlobalParamInfo, 7> kGlobalParams = {{
    {GlobalId::Pitch, "master_pitch", 1.0, 0.25f, 4.0f, false},
    {GlobalId::ModDepth, "master_mod_depth", 1.0, 0.0f, 5.0f, false},
    {GlobalId::FilterCutoff, "master_filter_cutoff", 1000.0, 50.0f, 0.49f, true},
    {GlobalId::Feedback, "master_feedback", 0.0, 0.0f, 0.9f, false},
    {GlobalId::Drive, "master_drive", 1.0, 1.0f, 20.0f, false},
    {GlobalId::Volume, "master_volume", 0.8, 0.0f, 1.0f, false},
    {GlobalId::Rhythm, "master_rhythm", 1.0, 0.25f, 4.0f, false},
}};

// The order the application lists the controls and sends them: rhythm
// right after pitch.
inline constexpr std::array<GlobalId, 7> kGlobalSendingOrder = {
    GlobalId::Pitch,    GlobalId::Rhythm, GlobalId::ModDepth, GlobalId::FilterCutoff,
    GlobalId::Feedback, GlobalId::Drive,  GlobalId::Volume,
};

static_assert(
    [] {
      for (std::size_t i = 0; i < kGlobalParams.size(); ++i)
        if (static_cast<std::size_t>(kGlobalParams[i].id) != i) return false;
      return true;
    }(),
    "the table is indexed by GlobalId");

static_assert(
    [] {
      std::array<bool, kGlobalParams.size()> seen{};
      for (const GlobalId id : kGlobalSendingOrder) {
        const auto i = static_cast<std::size_t>(id);
        if (i >= seen.size() || seen[i]) return false;
        seen[i] = true;
      }
      return true;
    }(),
    "the sending order names every control once");

constexpr const GlobalParamInfo& global_info(GlobalId id) {
  return kGlobalParams[static_cast<std::size_t>(id)];
}

// Exact, case-sensitive match; nothing for any other name.
constexpr std::optional<GlobalId> global_id(std::string_view name) {
  for (const GlobalParamInfo& info : kGlobalParams)
    if (info.name == name) return info.id;
  return std::nullopt;
}

}  // namespace tonalith
