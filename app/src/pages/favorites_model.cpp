#include "app/src/pages/favorites_model.h"

#include "app/src/pages/snapshot_date_line.h"
#include "app/src/pages/texts_for.h"

#include <algorithm>

FavoritesModel::FavoritesModel(QObject* parent) : QAbstractListModel(parent) {}

void FavoritesModel::setLibrary(SnapshotLibrary* library) {
  if (_library == library) return;
  if (_library) disconnect(_library, nullptr, this, nullptr);
  _library = library;
  if (_library) connect(_library, &SnapshotLibrary::changed, this, &FavoritesModel::rebuild);
  emit libraryChanged();
  rebuild();
}

void FavoritesModel::setLanguage(const QString& language) {
  if (_language == language) return;
  _language = language;
  emit languageChanged();
  rebuild();
}

void FavoritesModel::setSearchText(const QString& text) {
  if (_searchText == text) return;
  _searchText = text;
  emit searchTextChanged();
  rebuild();
}

void FavoritesModel::setTagSelected(const QString& tag, bool selected) {
  if (selected) {
    if (_selectedTag == tag) return;
    _selectedTag = tag;
  } else {
    if (_selectedTag != tag) return;
    _selectedTag.reset();
  }
  emit selectionChanged();
  rebuild();
}

void FavoritesModel::rebuild() {
  QList<SoundPreset> all;
  QStringList tags;
  if (_library) {
    all = _library->store().snapshots();
    tags = _library->store().allTags();
  }
  // QString compares UTF-16 code units: capitals before small letters.
  std::sort(tags.begin(), tags.end());
  if (_selectedTag && !tags.contains(*_selectedTag)) {
    _selectedTag.reset();
    emit selectionChanged();
  }

  beginResetModel();
  _tags = tags;
  _totalCount = static_cast<int>(all.size());
  _matches = _library ? _library->store().filter(_searchText.trimmed().toLower(), _selectedTag)
                      : QList<SoundPreset>();
  const auto texts = textsFor(_language);
  _dateLines.clear();
  for (const SoundPreset& preset : _matches) _dateLines.append(snapshotDateLine(preset, *texts));
  endResetModel();
  emit rebuilt();
}

int FavoritesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant FavoritesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const SoundPreset& preset = _matches[index.row()];
  switch (role) {
    case SnapshotIdRole:
      return preset.id;
    case Qt::DisplayRole:
    case NameRole:
      return preset.name;
    case DateLineRole:
      return _dateLines[index.row()];
    case TagsRole:
      return preset.tags;
    case CanShareRole:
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
