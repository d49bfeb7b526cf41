#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary home for the run, with the standard folders pointed into
// it, so that a benchmark never reads or writes the user's own files. Made
// before the application object, which reads the folders once.
inline QTemporaryDir* makePrivateHome() {
  auto* home = new QTemporaryDir;
  qputenv("HOME", home->path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/.config")).toUtf8());
  qputenv("XDG_DATA_HOME", (home->path() + QStringLiteral("/.local/share")).toUtf8());
  return home;
}
