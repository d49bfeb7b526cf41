/*
 * Builds the list on first call and keeps it: every global in the engine's sending order at its
 * table default, each name copied as Latin-1 using its explicit length.
 */
#include "app/src/services/global_params.h"

#include "tonalith/globals.h"

const GlobalParams& defaultGlobalParams() {
  static const GlobalParams defaults = [] {
    GlobalParams params;
    for (const tonalith::GlobalId id : tonalith::kGlobalSendingOrder) {
      const tonalith::GlobalParamInfo& info = tonalith::global_info(id);
      params.append(
          {QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size())),
           info.default_value});
    }
    return params;
  }();
  return defaults;
}
