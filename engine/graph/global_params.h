// The engine's stored values of the seven global controls. Their names,
// defaults and clamps are the public table of tonalith/globals.h.
#pragma once

#include "tonalith/globals.h"

#include "engine/nodes/dsp_math.h"

namespace tonalith {

static_assert(global_info(GlobalId::FilterCutoff).high == dsp::kMaxFrequencyShare,
              "the cutoff control stops where the filters do");

// The seven stored values, each at its default until set.
struct GlobalParams {
  // Each default comes from the public table, narrowed to float.
  float master_pitch = static_cast<float>(global_info(GlobalId::Pitch).default_value);
  float master_mod_depth = static_cast<float>(global_info(GlobalId::ModDepth).default_value);
  float master_filter_cutoff =
      static_cast<float>(global_info(GlobalId::FilterCutoff).default_value);
  float master_feedback = static_cast<float>(global_info(GlobalId::Feedback).default_value);
  float master_drive = static_cast<float>(global_info(GlobalId::Drive).default_value);
  float master_volume = static_cast<float>(global_info(GlobalId::Volume).default_value);
  float master_rhythm = static_cast<float>(global_info(GlobalId::Rhythm).default_value);

  // Indexes the struct by control id through a member pointer, so code can loop over ids instead
  // of naming fields; the non-const form returns a reference that writes the stored value.
  constexpr float& operator[](GlobalId id) { return this->*field(id); }
  constexpr float operator[](GlobalId id) const { return this->*field(id); }

  // Defaulted, so two sets are equal only when all seven floats compare equal; a NaN value makes a
  // set unequal even to itself.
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
        // Rhythm leaves the switch instead of returning, so the return below serves both it and
        // any id value outside the listed cases.
        break;
    }
    return &GlobalParams::master_rhythm;
  }
};

}  // namespace tonalith
