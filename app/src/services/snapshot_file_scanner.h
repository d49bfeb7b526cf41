#pragma once

#include "app/src/services/sound_preset.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

// Reads snapshots.json quickly when it is laid out the way this program
// writes it: one compact array of objects with the nine keys in their order,
// strings of well-formed UTF-8 without surrogate escapes, numbers that
// convert without overflow, valid dates and string tags. The strings are
// decoded in runs rather than character by character, so ten thousand graph
// documents read in a fraction of a second. Anything else (spaces between
// the values, other keys or their order, a value the format refuses, text
// that is not JSON) gives nullopt, and the general reader takes the file:
// what this returns is always what that reader would return.
std::optional<QList<SoundPreset>> scanSnapshotFile(QByteArrayView text);
