#pragma once

#include "global_param_def.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QPointer>

class SoundGlobals;

// The tuning panel's rows: one per control of the engine's table, in its
// sending order, over the sound's stored global values. A slider move is
// sent by the control's id; the change signal then updates that row alone.
// Owned by the main screen's state.
class TuningModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the main screen's state owns the tuning rows")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  // the control's name, "master_pitch"
    LabelKeyRole,                // the label's text key, "paramPitch"
    ValueRole,                   // the stored value
    PositionRole,                // the slider position of the value, 0 to 1
    ValueTextRole,               // the value as the row shows it, "1.00x"
  };

  explicit TuningModel(SoundGlobals* globals, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Sends the value at `position` of row `row`'s slider.
  Q_INVOKABLE void setPosition(int row, double position);
  // Every control back to its default, all of them sent.
  Q_INVOKABLE void reset();

 private:
  void _rowChanged(int id);
  void _allChanged();
  double _value(const GlobalParamDef& def) const;

  QPointer<SoundGlobals> _globals;
};
