// The static QML modules that the application's module carries, imported
// once so that `import Murmel.Visualizers` finds their types.
#include "app/src/controls/visualizers/import_visualizers.h"
