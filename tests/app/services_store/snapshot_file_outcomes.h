#pragma once

// What two ways of reading a snapshot file make of the same text, for tests
// that compare them: the whole-tree reading (the file parsed whole, then each
// element with SoundPreset::fromJson) and the program's reader. Either the
// snapshots or "refused".
#include "app/src/services/snapshot_file_reader.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <variant>

using SnapshotFileOutcome = std::variant<QList<SoundPreset>, std::string>;

inline SnapshotFileOutcome viaTree(const std::string& text) {
  try {
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    if (!json.is_array()) return std::string("refused");
    QList<SoundPreset> snapshots;
    for (const auto& element : json) snapshots.append(SoundPreset::fromJson(element));
    return snapshots;
  } catch (const std::exception&) {
    return std::string("refused");
  }
}

inline SnapshotFileOutcome viaReader(const std::string& text) {
  try {
    return readSnapshotFile(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  } catch (const std::exception&) {
    return std::string("refused");
  }
}
