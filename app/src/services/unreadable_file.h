#pragma once

#include <QByteArrayView>
#include <QString>

// Keeps a snapshots.json that could not be read in full beside it, as
// snapshots-unreadable-<date>-<time>.json, so that writing the list never
// destroys what the program could not read.

// Writes a copy of the file's bytes under a name no file has, and leaves the
// file itself where it is; a copy kept earlier with the same bytes is taken
// instead of a new one, so a file that stays unreadable is kept once. Gives
// the copy's name, or empty with `error` set.
QString keepCopyAside(const QString& path, QByteArrayView bytes, QString* error);

// Renames the file out of the way under a name no file has, for a file whose
// bytes could not be read. Gives the new name, or empty with `error` set;
// nothing to move gives empty without an error.
QString moveAside(const QString& path, QString* error);
