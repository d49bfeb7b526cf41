#pragma once

#include "app/src/visuals/visual_scheme.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

// The main screen's list of visual schemes: made once with buildSchemes()
// when the list is created, owned for its whole life. QML reads the ids and
// names for the scheme selector and hands the list to SoundVisualizer.
class VisualSchemeList : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count CONSTANT)
  Q_PROPERTY(QStringList ids READ ids CONSTANT)
  Q_PROPERTY(QStringList names READ names CONSTANT)

 public:
  explicit VisualSchemeList(QObject* parent = nullptr);
  // A list of the given schemes (for callers with their own).
  VisualSchemeList(std::vector<std::unique_ptr<VisualScheme>> schemes, QObject* parent = nullptr);
  ~VisualSchemeList() override;

  int count() const { return static_cast<int>(_schemes.size()); }
  QStringList ids() const;
  QStringList names() const;
  // The scheme at `index`, or none outside the list.
  VisualScheme* at(int index) const;

 private:
  std::vector<std::unique_ptr<VisualScheme>> _schemes;
};
