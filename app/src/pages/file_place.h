#pragma once

#include <QString>

// Where a file is, as the user is told: its folder, with "~" for the home
// folder, and its name. Only text: nothing of it is ever run.
struct FilePlace {
  QString folder;
  QString name;
  friend bool operator==(const FilePlace&, const FilePlace&) = default;
};

// `path` is absolute; `home` is the user's home folder (empty, or "/", is
// never shortened). A folder is shortened only at a whole folder name:
// /home/anna2 is not inside /home/anna.
FilePlace filePlace(const QString& path, const QString& home);

// A path or a file name inside a sentence: embedded left to right, so that
// it keeps its order ("~/Documents", not "/Documents~") in a right-to-left
// language.
QString asLeftToRight(const QString& text);
