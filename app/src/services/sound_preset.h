#pragma once

#include "app/src/services/global_values.h"
#include "app/src/services/iso_date_time.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>

// Why a snapshot object was refused.
class SnapshotFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A saved sound. Treated as immutable: a change makes a new snapshot.
struct SoundPreset {
  QString id;
  QString name;
  // The engine's document as UTF-8, never parsed here; nothing on its way
  // between the file and the engine needs it in UTF-16.
  QByteArray graphJson;
  std::int64_t seed = 0;
  GlobalValues globalParams;
  std::optional<QString> wavPath;
  std::optional<double> durationSeconds;
  IsoDateTime createdAt;
  QStringList tags;

  // The file's object: nine keys in a fixed order.
  nlohmann::ordered_json toJson() const;
  // Throws SnapshotFormatError for a value the file format does not allow.
  static SoundPreset fromJson(const nlohmann::ordered_json& json);

  SoundPreset copyWith(const QStringList& newTags) const;

  friend bool operator==(const SoundPreset&, const SoundPreset&) = default;
};

// A tag as read from the file: a string as it is, any other value as its
// compact JSON text.
QString snapshotTagText(const nlohmann::ordered_json& tag);
