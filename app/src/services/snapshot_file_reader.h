#pragma once

#include "app/src/services/sound_preset.h"

#include <QByteArrayView>
#include <QList>

// Reads the text of snapshots.json, one JSON array of snapshot objects.
// The file as this program writes it is scanned in bulk; any other is read
// as a stream of parser events: each snapshot is built as its object goes by,
// and nothing else of the file is kept, so a file of many large graph
// documents costs little more than the snapshots themselves. It accepts and
// refuses exactly what SoundPreset::fromJson does on the parsed file; of a
// key given twice, the last value counts. Throws SnapshotFormatError for a
// refused value, an element that is not an object or a file that is not
// one array, and std::runtime_error for text that is not JSON.
QList<SoundPreset> readSnapshotFile(QByteArrayView text);
