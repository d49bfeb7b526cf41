#pragma once

#include "app/src/services/sound_preset.h"

#include <QByteArrayView>
#include <QList>

#include <string>

// What a snapshots.json that is one JSON array gave: the snapshots read, and
// how many of its elements were left out because they are not snapshots.
struct SnapshotFileContents {
  QList<SoundPreset> snapshots;
  int unreadable = 0;
  std::string firstProblem;  // why the first element left out was refused
};

// Reads the text of snapshots.json, one JSON array of snapshot objects.
// The file as this program writes it is scanned in bulk; any other is read
// as a stream of parser events: each snapshot is built as its object goes by,
// and nothing else of the file is kept, so a file of many large graph
// documents costs little more than the snapshots themselves. Each element
// is taken or left out exactly as SoundPreset::fromJson takes or refuses it
// on the parsed file, so one broken snapshot costs only itself; of a key
// given twice, the last value counts. Throws SnapshotFormatError for a file
// that is not one array, and std::runtime_error for text that is not JSON.
SnapshotFileContents readSnapshotFile(QByteArrayView text);
