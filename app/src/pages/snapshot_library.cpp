/*
 * Wraps the snapshot store so that each operation's future, once finished, first emits `changed`
 * on this object's thread and then passes its result on unchanged to whoever chained onto it.
 */
#include "app/src/pages/snapshot_library.h"

#include "app/module/text_source.h"
#include "app/src/pages/file_place.h"

#include <type_traits>

SnapshotLibrary::SnapshotLibrary(QObject* parent)
    : QObject(parent), _store(std::make_unique<SnapshotStore>()) {}

SnapshotLibrary::~SnapshotLibrary() = default;

template <typename Result>
QFuture<Result> SnapshotLibrary::_notifyWhenDone(QFuture<Result> work) {
  // A void future's continuation takes no argument, so the two cases need different lambdas.
  if constexpr (std::is_void_v<Result>) {
    return work.then(this, [this] { emit changed(); });
  } else {
    return work.then(this, [this](const Result& result) {
      emit changed();
      // Returning the result keeps a caller's own continuation, chained on the returned future,
      // running after `changed`.
      return result;
    });
  }
}

int SnapshotLibrary::count() const {
  return static_cast<int>(_store->snapshots().size());
}

std::optional<SoundPreset> SnapshotLibrary::find(const QString& id) const {
  // Returns a copy, so the result stays valid after the store changes.
  for (const SoundPreset& preset : _store->snapshots()) {
    if (preset.id == id) return preset;
  }
  return std::nullopt;
}

void SnapshotLibrary::load() {
  _notifyWhenDone(_store->load());
}

QFuture<SnapshotWrite> SnapshotLibrary::save(const SoundPreset& preset) {
  return _notifyWhenDone(_store->save(preset));
}

QFuture<SnapshotWrite> SnapshotLibrary::deleteSnapshot(const QString& id) {
  return _notifyWhenDone(_store->deleteSnapshot(id));
}

QFuture<SnapshotWrite> SnapshotLibrary::updateTags(const QString& id, const QStringList& tags) {
  return _notifyWhenDone(_store->updateTags(id, tags));
}

QString SnapshotLibrary::takeUnreadableFileNotice() {
  const QString keptAs = _store->unreadableFileKeptAs();
  // A later kept file under a different name yields a new notice.
  if (keptAs.isEmpty() || keptAs == _noticeGivenFor) return {};
  _noticeGivenFor = keptAs;
  return TextSource::instance().texts()->snapshotFileKept(asLeftToRight(keptAs));
}
