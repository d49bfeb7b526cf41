/*
 * Carries out the main screen's snapshot actions against the bound SoundService and
 * SnapshotLibrary. A save renders a ten-second recording synchronously, stores it with
 * `recording::store`, hands the preset to the library, and reports once the library's write
 * completes, removing the recording if that write failed. The other actions look snapshots up by
 * id through the library; their changes are asynchronous and only failures are reported. Share
 * failures from anywhere arrive through the process-wide Notices and are re-emitted as this
 * object's messages.
 */
#include "app/src/pages/snapshot_actions.h"

#include "app/module/text_source.h"
#include "app/src/pages/recording_files.h"
#include "app/src/pages/recording_rules.h"
#include "app/src/pages/share_sheet.h"
#include "app/src/pages/tag_list.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

const QString flacFormat = QStringLiteral("flac");
const QString wavFormat = QStringLiteral("wav");

// A file that is already gone is not an error; only a failed removal of an existing file logs a
// warning.
void removeRecording(const QString& path) {
  QFile file(path);
  if (file.exists() && !file.remove())
    qWarning().noquote() << QStringLiteral("删除录音文件失败: ") + file.errorString();
}

}  // namespace

SnapshotActions::SnapshotActions(QObject* parent) : QObject(parent) {
  // Connected signal to signal, so each Notices message is re-emitted unchanged.
  connect(&shareSheet::Notices::instance(), &shareSheet::Notices::notShown, this,
          &SnapshotActions::messageRequested);
}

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
  // The texts are taken once here, so both the immediate and the delayed message use the language
  // current at the call.
  const auto texts = TextSource::instance().texts();
  const QString trimmedName = name.trimmed();
  if (trimmedName.isEmpty()) return;

  // The id is the clock's microseconds as a decimal number, which also becomes the recording's
  // file name.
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
  // A failed or empty render still saves the snapshot, only without a recording: path stays empty,
  // so there is no duration and no suffix.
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
  // With no sound service bound, the preset takes the service's default values.
  preset.globalParams = _sound ? _sound->globalParams() : SoundService::defaultParams();
  preset.wavPath = path;
  if (path) preset.durationSeconds = recording::snapshotSeconds;
  preset.createdAt = IsoDateTime::fromMicrosecondsSinceEpoch(_clock());
  preset.tags = splitTags(tags);

  const QString suffix =
      path ? texts->withRecordingSuffix(recording::wholeSeconds(recording::snapshotSeconds))
           : QString();
  const QString saved = texts->savedSnapshot(trimmedName, suffix);
  _library->save(preset).then(
      this, [this, saved, texts, trimmedName, path](const SnapshotWrite& write) {
        if (write.written()) {
          emit messageRequested(saved);
          return;
        }
        // The snapshot is not in the file, so nothing would ever delete its recording.
        if (path) removeRecording(*path);
        emit messageRequested(texts->snapshotNotSaved(trimmedName, write.error));
      });
}

void SnapshotActions::loadSnapshot(const QString& id) {
  if (!_library) return;
  const auto preset = _library->find(id);
  // An unknown id does nothing and emits nothing.
  if (!preset) return;
  const QString graph = QString::fromUtf8(preset->graphJson);
  // Without a sound service the snapshot is still announced as loaded; only nothing plays.
  if (_sound) {
    _sound->applyGlobalParams(preset->globalParams);
    _sound->play(graph);
  }
  emit snapshotLoaded(graph);
}

void SnapshotActions::shareSnapshot(const QString& id, QQuickItem* overlay) {
  const auto texts = TextSource::instance().texts();
  const auto preset = _library ? _library->find(id) : std::nullopt;
  // Both a recorded path and a regular file still on disk are required; a snapshot saved without a
  // recording, or whose file was removed, gets the missing-file message.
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
  if (!_library) return;
  const QString name = _nameOf(id);
  _tellIfNotWritten(name, _library->updateTags(id, splitTags(text)));
}

void SnapshotActions::deleteSnapshot(const QString& id) {
  if (!_library) return;
  // The name is read before deleting, since afterwards find would no longer return the snapshot.
  const QString name = _nameOf(id);
  _tellIfNotWritten(name, _library->deleteSnapshot(id));
}

QString SnapshotActions::_nameOf(const QString& id) const {
  const auto preset = _library ? _library->find(id) : std::nullopt;
  return preset ? preset->name : QString();
}

void SnapshotActions::_tellIfNotWritten(const QString& name, QFuture<SnapshotWrite> write) {
  const auto texts = TextSource::instance().texts();
  // Success is silent: the library's changed signal already makes the screen rebuild.
  write.then(this, [this, texts, name](const SnapshotWrite& result) {
    if (!result.written()) emit messageRequested(texts->snapshotChangeNotSaved(name, result.error));
  });
}
