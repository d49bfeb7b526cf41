/*
 * Builds the compact JSON text of a snapshot list straight from the SoundPreset fields, appending
 * each snapshot's object with its nine keys in a fixed order to one string buffer.
 * writeSnapshotFile hands that buffer to the caller's writer whenever it passes about a mebibyte,
 * then starts a new piece. encodeSnapshotFile collects every piece into a single string. Numbers
 * go through nlohmann's dump and strings through appendJsonString. A snapshot with a non-finite
 * number, or a graph document that appendJsonString refuses, throws SnapshotFormatError.
 */
#include "app/src/services/snapshot_file_writer.h"

#include "app/src/services/json_string.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

void appendText(std::string& out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();  // always well-formed
  appendJsonString(out, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// The same dump the SoundPreset::toJson path uses, so both give identical digits for a double.
// appendSnapshot refuses non-finite values before any of them reach this function.
void appendNumber(std::string& out, double value) {
  out += Json(value).dump();
}

// A name given twice keeps its first place and takes its last value, as a
// JSON object built from the list would.
void appendGlobalParams(std::string& out, const GlobalValues& params) {
  out += '{';
  bool first = true;
  for (qsizetype i = 0; i < params.size(); ++i) {
    const QString& name = params[i].first;
    bool seenBefore = false;
    // Quadratic scan, fine for a handful of controls: [("a",1),("b",2),("a",3)] writes
    // {"a":3,"b":2}, because the second "a" is skipped here and its value was taken by the loop
    // below.
    for (qsizetype j = 0; j < i && !seenBefore; ++j) seenBefore = params[j].first == name;
    if (seenBefore) continue;
    double value = params[i].second;
    for (qsizetype j = i + 1; j < params.size(); ++j) {
      if (params[j].first == name) value = params[j].second;
    }
    if (!first) out += ',';
    first = false;
    appendText(out, name);
    out += ':';
    appendNumber(out, value);
  }
  out += '}';
}

void appendSnapshot(std::string& out, const SoundPreset& preset) {
  // Every number is checked before any text of this snapshot is appended, so a refused number
  // throws with the buffer still ending at the previous object.
  bool finite = !preset.durationSeconds || std::isfinite(*preset.durationSeconds);
  for (const auto& entry : preset.globalParams) finite = finite && std::isfinite(entry.second);
  if (!finite) {
    throw SnapshotFormatError("snapshot \"" + preset.id.toStdString() +
                              "\" holds a number that is not finite");
  }
  out += R"({"id":)";
  appendText(out, preset.id);
  out += R"(,"name":)";
  appendText(out, preset.name);
  out += R"(,"graphJson":)";
  // graphJson is raw bytes, handed over without conversion; a false return is reported as a graph
  // document that is not UTF-8.
  if (!appendJsonString(out, std::string_view(preset.graphJson.constData(),
                                              static_cast<std::size_t>(preset.graphJson.size())))) {
    throw SnapshotFormatError("snapshot \"" + preset.id.toStdString() +
                              "\" holds a graph document that is not UTF-8");
  }
  out += R"(,"seed":)";
  // The 64-bit seed is written as a plain decimal integer, sign included.
  out += std::to_string(preset.seed);
  out += R"(,"globalParams":)";
  appendGlobalParams(out, preset.globalParams);
  out += R"(,"wavPath":)";
  if (preset.wavPath) {
    appendText(out, *preset.wavPath);
  } else {
    out += "null";
  }
  out += R"(,"durationSeconds":)";
  if (preset.durationSeconds) {
    appendNumber(out, *preset.durationSeconds);
  } else {
    out += "null";
  }
  out += R"(,"createdAt":)";
  appendText(out, preset.createdAt.toString());
  out += R"(,"tags":[)";
  for (qsizetype i = 0; i < preset.tags.size(); ++i) {
    if (i > 0) out += ',';
    appendText(out, preset.tags[i]);
  }
  out += "]}";
}

}  // namespace

bool writeSnapshotFile(const QList<SoundPreset>& snapshots, const PieceWriter& write) {
  // A piece is flushed only after the whole snapshot that crosses this size, so the reservation
  // adds headroom above the threshold.
  constexpr std::size_t pieceSize = 1 << 20;
  std::string piece;
  piece.reserve(pieceSize + (64 << 10));
  piece += '[';
  for (qsizetype i = 0; i < snapshots.size(); ++i) {
    if (i > 0) piece += ',';
    appendSnapshot(piece, snapshots[i]);
    // Pieces always end on an object boundary. An empty list reaches no flush here and sends "[]"
    // as its single piece.
    if (piece.size() >= pieceSize) {
      // The first failed write stops the loop; later snapshots are not encoded at all.
      if (!write(piece)) return false;
      piece.clear();
    }
  }
  piece += ']';
  return write(piece);
}

std::string encodeSnapshotFile(const QList<SoundPreset>& snapshots) {
  std::string text;
  // This writer never fails, so the result is ignored; a SnapshotFormatError still propagates to
  // the caller.
  writeSnapshotFile(snapshots, [&](QByteArrayView piece) {
    text.append(piece.data(), static_cast<std::size_t>(piece.size()));
    return true;
  });
  return text;
}
