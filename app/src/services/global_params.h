#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Global parameter name → value, in insertion order (the order of sending).
using GlobalParams = QList<QPair<QString, double>>;
