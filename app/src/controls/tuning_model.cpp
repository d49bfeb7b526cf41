/*
 * Lists the tuning panel's rows, taken from tuningPanel::paramDefs(), and reads their values live
 * from SoundGlobals. Without SoundGlobals it reads the engine's defaults. Writes go straight to
 * SoundGlobals and emit nothing here. The rows refresh only when SoundGlobals signals a change:
 * one row for a single value, or every row when all values are replaced. Keys and labels never
 * change, so only the three value roles are announced.
 */
#include "tuning_model.h"

#include "tuning_panel_rules.h"

#include "app/src/services/sound_globals.h"

TuningModel::TuningModel(SoundGlobals* globals, QObject* parent)
    : QAbstractListModel(parent), _globals(globals) {
  // Without globals the rows still list, showing defaults, while setPosition and reset do nothing.
  if (!globals) return;
  connect(globals, &SoundGlobals::globalValueChanged, this, &TuningModel::_rowChanged);
  connect(globals, &SoundGlobals::globalValuesReplaced, this, &TuningModel::_allChanged);
}

int TuningModel::rowCount(const QModelIndex& parent) const {
  // A flat list: no row has children.
  return parent.isValid() ? 0 : static_cast<int>(tuningPanel::paramDefs().size());
}

double TuningModel::_value(const GlobalParamDef& def) const {
  // _globals is a QPointer, so it turns null once SoundGlobals is destroyed and the defaults show
  // again.
  return _globals ? _globals->value(def.id) : tonalith::global_info(def.id).default_value;
}

QVariant TuningModel::data(const QModelIndex& index, int role) const {
  const auto& defs = tuningPanel::paramDefs();
  if (!index.isValid() || index.row() >= defs.size()) return {};
  const GlobalParamDef& def = defs[index.row()];
  switch (role) {
    case KeyRole:
      return def.key;
    case LabelKeyRole:
      return def.labelKey;
    case ValueRole:
      return _value(def);
    case PositionRole:
      // The slider position is derived from the value on each read and is never stored.
      return def.toSlider(_value(def));
    case ValueTextRole:
      return def.formatter(_value(def));
    default:
      return {};
  }
}

QHash<int, QByteArray> TuningModel::roleNames() const {
  return {{KeyRole, "key"},
          {LabelKeyRole, "labelKey"},
          {ValueRole, "value"},
          {PositionRole, "position"},
          {ValueTextRole, "valueText"}};
}

void TuningModel::setPosition(int row, double position) {
  const auto& defs = tuningPanel::paramDefs();
  if (!_globals || row < 0 || row >= defs.size()) return;
  const GlobalParamDef& def = defs[row];
  // No dataChanged here; the row refreshes when SoundGlobals emits globalValueChanged for this id.
  _globals->set(def.id, def.fromSlider(position));
}

void TuningModel::reset() {
  if (_globals) _globals->apply({});
}

void TuningModel::_rowChanged(int id) {
  const auto& defs = tuningPanel::paramDefs();
  for (int row = 0; row < defs.size(); ++row) {
    // The signal carries the id as an int; an id with no row emits nothing.
    if (static_cast<int>(defs[row].id) != id) continue;
    emit dataChanged(index(row), index(row), {ValueRole, PositionRole, ValueTextRole});
    return;
  }
}

void TuningModel::_allChanged() {
  emit dataChanged(index(0), index(rowCount() - 1), {ValueRole, PositionRole, ValueTextRole});
}
