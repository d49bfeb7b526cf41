/*
 * A list model over the snapshot library's presets. rebuild copies the store's list and tags and
 * drops a selected tag that no longer exists. It also builds lower-case name and tag indexes
 * aligned with the list by position. _refilter then walks those indexes, collects the positions of
 * matching snapshots and resets the model. Each row maps through _matches into _snapshots, and
 * data works out each role on request.
 */
#include "app/src/pages/favorites_model.h"

#include "app/module/text_source.h"
#include "app/src/pages/snapshot_date_line.h"

#include <algorithm>

FavoritesModel::FavoritesModel(QObject* parent) : QAbstractListModel(parent) {
  connect(&TextSource::instance(), &TextSource::languageChanged, this,
          &FavoritesModel::_languageChanged);
}

void FavoritesModel::setLibrary(SnapshotLibrary* library) {
  if (_library == library) return;
  // Drops every connection from the old library to this model, so its changed signal no longer
  // triggers rebuild.
  if (_library) disconnect(_library, nullptr, this, nullptr);
  _library = library;
  if (_library) connect(_library, &SnapshotLibrary::changed, this, &FavoritesModel::rebuild);
  emit libraryChanged();
  // Rebuilds at once, also with a null library, which empties the list and the tags.
  rebuild();
}

void FavoritesModel::setSearchText(const QString& text) {
  if (_searchText == text) return;
  _searchText = text;
  emit searchTextChanged();
  _refilter();
}

void FavoritesModel::setTagSelected(const QString& tag, bool selected) {
  if (selected) {
    if (_selectedTag == tag) return;
    _selectedTag = tag;
  } else {
    // Deselecting a chip other than the selected one changes nothing.
    if (_selectedTag != tag) return;
    _selectedTag.reset();
  }
  emit selectionChanged();
  _refilter();
}

void FavoritesModel::rebuild() {
  QList<SoundPreset> all;
  QStringList tags;
  if (_library) {
    all = _library->store().snapshots();  // shares the store's list
    tags = _library->store().allTags();
  }
  // QString compares UTF-16 code units: capitals before small letters.
  std::sort(tags.begin(), tags.end());
  // A tag that vanished from the library cannot stay selected, or the filter would match nothing.
  // The selection is cleared before refiltering.
  if (_selectedTag && !tags.contains(*_selectedTag)) {
    _selectedTag.reset();
    emit selectionChanged();
  }
  _tags = tags;
  _snapshots = all;
  _lowerNames.clear();
  _lowerTags.clear();
  // _lowerNames and _lowerTags stay aligned by position with _snapshots, and _refilter indexes all
  // three with the same i.
  _lowerNames.reserve(_snapshots.size());
  _lowerTags.reserve(_snapshots.size());
  for (const SoundPreset& preset : std::as_const(_snapshots)) {
    _lowerNames.append(preset.name.toLower());
    QStringList lowerTags;
    lowerTags.reserve(preset.tags.size());
    for (const QString& tag : preset.tags) lowerTags.append(tag.toLower());
    _lowerTags.append(lowerTags);
  }
  _refilter();
}

// The store's filter rule over the index: the trimmed, lower-case query in
// the lower-case name or in any lower-case tag, and the selected tag exactly.
void FavoritesModel::_refilter() {
  // Example: a search of "  Bell " becomes "bell", which matches a name "Bells" or a tag "BELL".
  // The selected tag, by contrast, must match exactly, with case.
  const QString q = _searchText.trimmed().toLower();
  QList<qsizetype> matches;
  for (qsizetype i = 0; i < _snapshots.size(); ++i) {
    if (_selectedTag && !_snapshots[i].tags.contains(*_selectedTag)) continue;
    const QStringList& lowerTags = _lowerTags[i];
    const bool textMatches = q.isEmpty() || _lowerNames[i].contains(q) ||
                             std::any_of(lowerTags.begin(), lowerTags.end(),
                                         [&](const QString& tag) { return tag.contains(q); });
    if (textMatches) matches.append(i);
  }
  beginResetModel();
  _matches = std::move(matches);
  endResetModel();
  emit rebuilt();
}

void FavoritesModel::_languageChanged() {
  // Only the date line depends on the language, so only that role is reported changed, across
  // every row.
  if (count() > 0) emit dataChanged(index(0), index(count() - 1), {DateLineRole});
}

int FavoritesModel::indexOf(const QString& snapshotId) const {
  for (qsizetype row = 0; row < _matches.size(); ++row)
    if (_snapshots[_matches[row]].id == snapshotId) return static_cast<int>(row);
  return -1;
}

int FavoritesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant FavoritesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const SoundPreset& preset = _snapshots[_matches[index.row()]];
  switch (role) {
    case SnapshotIdRole:
      return preset.id;
    case Qt::DisplayRole:
    case NameRole:
      return preset.name;
    case DateLineRole:
      // Formatted on each request with the current texts, which is why a language change needs
      // only dataChanged.
      return snapshotDateLine(preset, *TextSource::instance().texts());
    case TagsRole:
      return preset.tags;
    case CanShareRole:
      // True only when the preset has a wavPath.
      return preset.wavPath.has_value();
    default:
      return {};
  }
}

QHash<int, QByteArray> FavoritesModel::roleNames() const {
  return {
      {SnapshotIdRole, "snapshotId"}, {NameRole, "name"},
      {DateLineRole, "dateLine"},     {TagsRole, "tags"},
      {CanShareRole, "canShare"},
  };
}
