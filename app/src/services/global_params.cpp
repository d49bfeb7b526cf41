#include "app/src/services/global_params.h"

#include "engine/graph/global_params.h"

#include <array>

namespace {

using tonalith::GlobalId;

constexpr std::array<GlobalId, 7> sendingOrder = {
    GlobalId::Pitch,    GlobalId::Rhythm, GlobalId::ModDepth, GlobalId::FilterCutoff,
    GlobalId::Feedback, GlobalId::Drive,  GlobalId::Volume,
};

}  // namespace

const GlobalParams& defaultGlobalParams() {
  static const GlobalParams defaults = [] {
    GlobalParams params;
    for (const GlobalId id : sendingOrder) {
      const tonalith::GlobalParamInfo& info = tonalith::global_info(id);
      params.append(
          {QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size())),
           info.default_value});
    }
    return params;
  }();
  return defaults;
}
