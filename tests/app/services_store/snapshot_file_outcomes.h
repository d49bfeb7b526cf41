#pragma once

// What two ways of reading a snapshot file make of the same text, for tests
// that compare them: the whole-tree reading (the file parsed whole, then each
// element with SoundPreset::fromJson, leaving out those it refuses) and the
// program's reader. Either the snapshots and the count left out, or "refused".
#include "app/src/services/snapshot_file_reader.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <variant>

struct ReadSnapshots {
  QList<SoundPreset> snapshots;
  int unreadable = 0;
  friend bool operator==(const ReadSnapshots&, const ReadSnapshots&) = default;
};
using SnapshotFileOutcome = std::variant<ReadSnapshots, std::string>;

inline SnapshotFileOutcome viaTree(const std::string& text) {
  try {
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    if (!json.is_array()) return std::string("refused");
    ReadSnapshots read;
    for (const auto& element : json) {
      try {
        read.snapshots.append(SoundPreset::fromJson(element));
      } catch (const SnapshotFormatError&) {
        ++read.unreadable;
      }
    }
    return read;
  } catch (const std::exception&) {
    return std::string("refused");
  }
}

inline SnapshotFileOutcome viaReader(const std::string& text) {
  try {
    SnapshotFileContents read =
        readSnapshotFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return ReadSnapshots{std::move(read.snapshots), read.unreadable};
  } catch (const std::exception&) {
    return std::string("refused");
  }
}
