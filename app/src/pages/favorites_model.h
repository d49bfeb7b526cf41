#pragma once

#include "app/src/pages/snapshot_library.h"
#include "app/src/services/sound_preset.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the favourites sheet shows: the count of all snapshots, the tags
// sorted by character codes (capitals first), at most one selected tag, and
// the snapshots that match the search text and that tag, newest first.
//
// It takes the library's list afresh whenever the library changes, with the
// lower-case name and tags of each snapshot as its search index; a change of
// the search text or of the selected tag only walks that index again and
// keeps the positions of the matches, so a keystroke copies no snapshot. A
// row gives only what it shows, worked out when a delegate asks for it, in
// the program's current language (TextSource); a change of language updates
// the date lines in place.
class FavoritesModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(SnapshotLibrary* library READ library WRITE setLibrary NOTIFY libraryChanged)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  // The selected tag, or "" with hasSelectedTag false.
  Q_PROPERTY(QString selectedTag READ selectedTag NOTIFY selectionChanged)
  Q_PROPERTY(bool hasSelectedTag READ hasSelectedTag NOTIFY selectionChanged)
  Q_PROPERTY(QStringList tags READ tags NOTIFY rebuilt)
  Q_PROPERTY(int totalCount READ totalCount NOTIFY rebuilt)
  Q_PROPERTY(int count READ count NOTIFY rebuilt)

 public:
  enum Role {
    SnapshotIdRole = Qt::UserRole + 1,
    NameRole,
    DateLineRole,
    TagsRole,
    CanShareRole,
  };
  Q_ENUM(Role)

  explicit FavoritesModel(QObject* parent = nullptr);

  SnapshotLibrary* library() const { return _library; }
  void setLibrary(SnapshotLibrary* library);
  QString searchText() const { return _searchText; }
  void setSearchText(const QString& text);
  QString selectedTag() const { return _selectedTag.value_or(QString()); }
  bool hasSelectedTag() const { return _selectedTag.has_value(); }
  QStringList tags() const { return _tags; }
  int totalCount() const { return static_cast<int>(_snapshots.size()); }
  int count() const { return static_cast<int>(_matches.size()); }

  // A chip was selected or deselected: selecting makes its tag the only
  // selected one, deselecting the selected chip clears the selection.
  Q_INVOKABLE void setTagSelected(const QString& tag, bool selected);
  // Reads the library again.
  Q_INVOKABLE void rebuild();
  // The row of the match with this id, or -1 when it does not match.
  Q_INVOKABLE int indexOf(const QString& snapshotId) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void libraryChanged();
  void searchTextChanged();
  void selectionChanged();
  void rebuilt();

 private:
  void _refilter();
  void _languageChanged();

  QPointer<SnapshotLibrary> _library;
  QString _searchText;
  std::optional<QString> _selectedTag;

  // The library's list as last taken, with its search index.
  QList<SoundPreset> _snapshots;
  QStringList _lowerNames;
  QList<QStringList> _lowerTags;

  QStringList _tags;
  QList<qsizetype> _matches;  // positions in _snapshots
};
