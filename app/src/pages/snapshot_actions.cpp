#include "app/src/pages/snapshot_actions.h"

#include "app/module/text_source.h"
#include "app/src/pages/recording_files.h"
#include "app/src/pages/recording_rules.h"
#include "app/src/pages/share_sheet.h"
#include "app/src/pages/tag_list.h"

#include <QFileInfo>

namespace {

const QString flacFormat = QStringLiteral("flac");
const QString wavFormat = QStringLiteral("wav");

}  // namespace

SnapshotActions::SnapshotActions(QObject* parent) : QObject(parent) {}

void SnapshotActions::setSound(SoundService* sound) {
  if (_sound == sound) return;
  _sound = sound;
  emit soundChanged();
}

void SnapshotActions::setLibrary(SnapshotLibrary* library) {
  if (_library == library) return;
  _library = library;
  emit libraryChanged();
}

void SnapshotActions::saveFavorite(const QString& format, const QString& name,
                                   const QString& tags) {
  if (!_hasCurrentSound || !_library) return;
  const auto texts = TextSource::instance().texts();
  const QString trimmedName = name.trimmed();
  if (trimmedName.isEmpty()) return;

  const QString id = QString::number(_clock());
  // The dialog offers only these two; anything else records WAV, and the
  // file is named for what it holds.
  const QString fileFormat = format == flacFormat ? flacFormat : wavFormat;
  std::optional<QByteArray> bytes;
  if (_sound) {
    bytes = fileFormat == flacFormat ? _sound->renderFlac(recording::snapshotSeconds)
                                     : _sound->renderWav(recording::snapshotSeconds);
  }
  std::optional<QString> path;
  if (bytes && !bytes->isEmpty()) {
    QString error;
    path = recording::store(
        *bytes, [&] { return recording::snapshotFileName(id, fileFormat); }, &error);
    if (!path) recording::logWriteFailure(error);
  }

  SoundPreset preset;
  preset.id = id;
  preset.name = trimmedName;
  preset.graphJson = _currentGraph.toUtf8();
  preset.seed = 0;
  preset.globalParams = _sound ? _sound->globalParams() : SoundService::defaultParams();
  preset.wavPath = path;
  if (path) preset.durationSeconds = recording::snapshotSeconds;
  preset.createdAt = IsoDateTime::fromMicrosecondsSinceEpoch(_clock());
  preset.tags = splitTags(tags);

  const QString suffix =
      path ? texts->withRecordingSuffix(recording::wholeSeconds(recording::snapshotSeconds))
           : QString();
  const QString message = texts->savedSnapshot(trimmedName, suffix);
  _library->save(preset).then(this, [this, message] { emit messageRequested(message); });
}

void SnapshotActions::loadSnapshot(const QString& id) {
  if (!_library) return;
  const auto preset = _library->find(id);
  if (!preset) return;
  const QString graph = QString::fromUtf8(preset->graphJson);
  if (_sound) {
    _sound->applyGlobalParams(preset->globalParams);
    _sound->play(graph);
  }
  emit snapshotLoaded(graph);
}

void SnapshotActions::shareSnapshot(const QString& id, QQuickItem* overlay) {
  const auto texts = TextSource::instance().texts();
  const auto preset = _library ? _library->find(id) : std::nullopt;
  if (preset && preset->wavPath && QFileInfo(*preset->wavPath).isFile()) {
    shareSheet::shareFile(*preset->wavPath, texts->shareSubjectSnapshot(preset->name),
                          shareSheet::originOf(overlay));
    return;
  }
  emit messageRequested(texts->recordingFileMissing());
}

QString SnapshotActions::tagsText(const QString& id) const {
  const auto preset = _library ? _library->find(id) : std::nullopt;
  return preset ? joinTags(preset->tags) : QString();
}

void SnapshotActions::editTags(const QString& id, const QString& text) {
  if (_library) _library->updateTags(id, splitTags(text));
}

void SnapshotActions::deleteSnapshot(const QString& id) {
  if (_library) _library->deleteSnapshot(id);
}
