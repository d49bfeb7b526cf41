#pragma once

#include "app/src/visuals/visual_canvas.h"
#include "app/src/visuals/visual_data.h"

#include <QSizeF>
#include <QString>

// One of the animated pictures behind the main screen. A scheme paints a
// whole frame from one VisualData, on a transparent canvas, with no
// background of its own.
class VisualScheme {
 public:
  virtual ~VisualScheme() = default;

  // The stable identifier, also the key of the translated name.
  virtual QString id() const = 0;
  // The display name when no translation exists.
  virtual QString name() const = 0;
  // Draws one frame for a size in logical pixels; nothing for an empty size.
  virtual void paint(VisualCanvas& canvas, QSizeF size, const VisualData& data) = 0;
  // Forgets the animation state; schemes without one do nothing.
  virtual void reset() {}
};
