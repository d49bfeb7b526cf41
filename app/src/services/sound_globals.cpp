/*
 * Keeps an ordered list of global control values, starting from the defaults, and forwards each
 * accepted value to the engine bindings when there are any. Single changes emit globalValueChanged
 * when the engine's table knows the name; apply replaces the whole list and emits
 * globalValuesReplaced.
 */
#include "app/src/services/sound_globals.h"

#include "app/src/services/dsp_bindings.h"

#include <cmath>

namespace {

// Linear search: a known name is overwritten in place, and an unknown one is appended at the end.
void put(GlobalValues& values, const QString& name, double value) {
  for (auto& entry : values) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  values.append({name, value});
}

}  // namespace

SoundGlobals::SoundGlobals(const DspBindings* bindings, QObject* parent)
    : QObject(parent), _bindings(bindings), _values(defaultGlobalValues()) {}

void SoundGlobals::set(const QString& name, double value) {
  if (!std::isfinite(value)) return;
  put(_values, name, value);
  if (_bindings != nullptr) _bindings->setGlobalParam(name, value);
  // Names the engine's table does not know are still stored and sent, but emit no signal.
  if (const auto id = tonalith::global_id(name.toStdString()))
    emit globalValueChanged(static_cast<int>(*id));
}

void SoundGlobals::set(tonalith::GlobalId id, double value) {
  set(globalName(id), value);
}

double SoundGlobals::value(tonalith::GlobalId id) const {
  const QString name = globalName(id);
  for (const auto& [key, value] : _values)
    if (key == name) return value;
  // Reached only when the stored list lacks the name; apply always starts from the defaults.
  return tonalith::global_info(id).default_value;
}

void SoundGlobals::apply(const GlobalValues& values) {
  // Starting from the defaults returns names missing from `values` to their default. A list
  // holding only a NaN leaves exactly the defaults.
  _values = defaultGlobalValues();
  for (const auto& [name, value] : values)
    if (std::isfinite(value)) put(_values, name, value);
  if (_bindings != nullptr)
    for (const auto& [name, value] : _values) _bindings->setGlobalParam(name, value);
  emit globalValuesReplaced();
}
