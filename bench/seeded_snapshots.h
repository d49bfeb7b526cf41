#pragma once

// The benchmarks' snapshots.json: 10 000 snapshots from a fixed seed, each
// with a generated four-voice graph as the engine exports it (about 78 MiB).

#include "app/src/services/global_values.h"
#include "app/src/services/sound_preset.h"
#include "engine/graph/document.h"
#include "engine/graph/random.h"

#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <fstream>

inline constexpr int kSnapshots = 10000;

// The next number of a fixed sequence (splitmix64), for names, tags and seeds.
inline std::uint64_t nextNumber(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The i-th snapshot; a recording under `home` for two in three.
inline SoundPreset generatedSnapshot(int i, std::uint64_t& state, const QString& home) {
  static const std::array<const char*, 12> words = {"Evening", "drone", "Rain",  "glass",
                                                    "Deep",    "pulse", "Night", "choir",
                                                    "Bright",  "swarm", "Soft",  "engine"};
  static const std::array<const char*, 10> tagPool = {"rain", "night", "drone", "calm", "bright",
                                                      "pad",  "Noise", "bass",  "long", "sketch"};
  const std::uint64_t seed = nextNumber(state) >> 32;
  const tonalith::SoundGraph graph = tonalith::generate_random_graph(seed, 4, seed % 2 == 1);
  SoundPreset preset;
  const std::int64_t micros = 1'765'000'000'000'000 + std::int64_t{i} * 977'123'457;
  preset.id = QString::number(micros);
  preset.name = QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(words[nextNumber(state) % words.size()]),
                         QLatin1String(words[nextNumber(state) % words.size()]))
                    .arg(i);
  preset.graphJson = QByteArray::fromStdString(tonalith::to_json(graph));
  preset.globalParams = defaultGlobalValues();
  if (i % 3 != 0) {
    preset.wavPath =
        home + QStringLiteral("/Documents/recordings/") + preset.id + QStringLiteral(".wav");
    preset.durationSeconds = 10.0;
  }
  preset.createdAt = IsoDateTime::fromMicrosecondsSinceEpoch(micros);
  for (std::uint64_t t = nextNumber(state) % 4; t > 0; --t)
    preset.tags.append(QString::fromLatin1(tagPool[nextNumber(state) % tagPool.size()]));
  return preset;
}

// Writes the file as the store writes it: compact, one object per snapshot.
inline void writeSeededFile(const QString& path, const QString& home) {
  std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
  std::uint64_t state = 20261215;
  out << '[';
  for (int i = 0; i < kSnapshots; ++i) {
    if (i > 0) out << ',';
    out << generatedSnapshot(i, state, home).toJson().dump();
  }
  out << ']';
}
