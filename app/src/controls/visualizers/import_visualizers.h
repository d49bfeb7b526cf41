#pragma once

// Included once by the program or library that links the static module
// Murmel.Visualizers, so that `import Murmel.Visualizers` finds its types.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Murmel_VisualizersPlugin)
