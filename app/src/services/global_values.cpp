/*
 * Builds the default list on first call: each global in the engine's sending order with its table
 * default. globalName decodes the table's name as Latin-1 using the view's length, with no
 * terminating null needed.
 */
#include "app/src/services/global_values.h"

const GlobalValues& defaultGlobalValues() {
  static const GlobalValues defaults = [] {
    GlobalValues params;
    for (const tonalith::GlobalId id : tonalith::kGlobalSendingOrder) {
      params.append({globalName(id), tonalith::global_info(id).default_value});
    }
    return params;
  }();
  return defaults;
}

QString globalName(tonalith::GlobalId id) {
  const std::string_view name = tonalith::global_info(id).name;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
