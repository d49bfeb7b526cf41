#pragma once

#include "app/src/services/global_values.h"

#include <QObject>
#include <QString>

class DspBindings;

// The application's copy of the global controls, sent on to the engine as
// they change (without an engine, null bindings, they are only stored). The
// engine keeps its values across loads, so they are sent only when they
// change, never at start-up.
class SoundGlobals : public QObject {
  Q_OBJECT

 public:
  explicit SoundGlobals(const DspBindings* bindings, QObject* parent = nullptr);

  // Non-finite values are neither kept nor sent: the snapshot file cannot
  // hold one (every later save would fail) and the engine refuses them.
  GlobalValues values() const { return _values; }
  // Stores one value (a known name keeps its place, a new one is appended)
  // and sends it.
  void set(const QString& name, double value);
  // The same for one of the seven controls, named by the engine's table.
  void set(tonalith::GlobalId id, double value);
  // The stored value of a control (always present: the defaults fill in).
  double value(tonalith::GlobalId id) const;
  // Defaults overlaid with the finite `values`, then all of them sent in order.
  void apply(const GlobalValues& values);

 signals:
  // One control's stored value changed (its GlobalId as a number).
  void globalValueChanged(int id);
  // All values were replaced (a reset, or a snapshot's values).
  void globalValuesReplaced();

 private:
  const DspBindings* _bindings;
  GlobalValues _values;
};
