#include "app/src/pages/snapshot_library.h"

SnapshotLibrary::SnapshotLibrary(QObject* parent)
    : QObject(parent), _store(std::make_unique<SnapshotStore>()) {}

SnapshotLibrary::~SnapshotLibrary() = default;

int SnapshotLibrary::count() const {
  return static_cast<int>(_store->snapshots().size());
}

std::optional<SoundPreset> SnapshotLibrary::find(const QString& id) const {
  for (const SoundPreset& preset : _store->snapshots()) {
    if (preset.id == id) return preset;
  }
  return std::nullopt;
}

void SnapshotLibrary::load() {
  _notifyWhenDone(_store->load());
}

QFuture<void> SnapshotLibrary::save(const SoundPreset& preset) {
  return _notifyWhenDone(_store->save(preset));
}

QFuture<void> SnapshotLibrary::deleteSnapshot(const QString& id) {
  return _notifyWhenDone(_store->deleteSnapshot(id));
}

QFuture<void> SnapshotLibrary::updateTags(const QString& id, const QStringList& tags) {
  return _notifyWhenDone(_store->updateTags(id, tags));
}

QFuture<void> SnapshotLibrary::_notifyWhenDone(QFuture<void> work) {
  return work.then(this, [this] { emit changed(); });
}
