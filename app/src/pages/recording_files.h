#pragma once

#include "app/src/services/sound_preset.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class WriteCancellation;

// The recordings folder in the user's documents folder and the names of the
// files in it: a snapshot's ten-second recording "<id>.<format>", and a
// recording made for sharing "record_<stamp>.<format>".
namespace recording {

// "<documents>/recordings".
QString folderIn(const QString& documentsFolder);
// The local time as date, "T" and hour-minute-second: 2026-12-14T09-05-07.
QString fileStamp(const IsoDateTime& localTime);
QString snapshotFileName(const QString& id, const QString& format);
QString sharedFileName(const QString& stamp, const QString& format);

// Finds the documents folder, creates the recordings folder with any missing
// parents, names the file there with `fileName` (called once the folder
// exists) and writes the bytes through a temporary file renamed into place,
// so that a failed write leaves whatever was there before. Returns the
// file's path, or nothing with `error` set. `cancellation` may call the
// write off from another thread, leaving no file of it.
std::optional<QString> store(const QByteArray& bytes, const std::function<QString()>& fileName,
                             QString* error, WriteCancellation* cancellation = nullptr);

// Writes the one debug line of a recording that could not be written.
void logWriteFailure(const QString& error);

}  // namespace recording
