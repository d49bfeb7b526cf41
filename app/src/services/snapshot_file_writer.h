#pragma once

#include "app/src/services/sound_preset.h"
#include "app/src/services/store_file.h"

#include <QList>

#include <string>

// The text of snapshots.json for a list: one compact array of the
// snapshots' objects, byte for byte what dumping each SoundPreset::toJson
// gives, but written straight from the snapshots, with each graph document
// copied over in runs between its escapes. Throws SnapshotFormatError for a
// list that the file cannot hold (a number that is not finite, a graph
// document that is not UTF-8): written anyway, it would make the whole file
// unreadable.
// The text goes to `write` in pieces of about a mebibyte, so that it is
// never held whole; false once `write` failed.
bool writeSnapshotFile(const QList<SoundPreset>& snapshots, const PieceWriter& write);
// The whole text at once.
std::string encodeSnapshotFile(const QList<SoundPreset>& snapshots);
