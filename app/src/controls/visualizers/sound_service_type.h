#pragma once

#include "app/src/services/sound_service.h"

#include <QtQml/qqml.h>

// Makes SoundService known to QML as the type of the visualizers' `service`.
struct SoundServiceForeign {
  Q_GADGET
  QML_FOREIGN(SoundService)
  QML_ANONYMOUS
};
