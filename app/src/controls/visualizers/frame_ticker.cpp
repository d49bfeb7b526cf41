#include "app/src/controls/visualizers/frame_ticker.h"
