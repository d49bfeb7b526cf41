#pragma once

#include "tonalith/globals.h"

#include <QList>
#include <QPair>
#include <QString>

// Global parameter name → value, in insertion order (the order of sending).
// Names beyond the seven controls may come with a snapshot; they are kept
// and sent like the others.
using GlobalValues = QList<QPair<QString, double>>;

// The seven controls at their defaults (from the engine's table), in the
// order the application sends them: rhythm right after pitch, as the tuning
// panel lists them, where a fresh engine takes them over in the table's
// order.
const GlobalValues& defaultGlobalValues();

// The name of a control, as the engine's table spells it.
QString globalName(tonalith::GlobalId id);
