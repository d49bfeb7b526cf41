#pragma once

#include "app/src/services/sound_feed.h"

#include <QtQml/qqml.h>

// Makes SoundFeed known to QML as the type of the visualizers' `service`.
struct SoundFeedForeign {
  Q_GADGET
  QML_FOREIGN(SoundFeed)
  QML_ANONYMOUS
};
