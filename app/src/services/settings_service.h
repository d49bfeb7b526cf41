#pragma once

#include "app/src/services/store_file.h"

#include <QFuture>
#include <QObject>
#include <QString>

// The interface language the user chose, kept in settings.json in the
// application's per-user data folder. File work runs off the owning thread;
// the futures finish once the change is visible on it. Failures go to the
// debug log only.
//
// Waiting on load() from the owning thread must keep its event loop running
// (QFutureWatcher, QEventLoop): the result is applied there. A write's
// future may also be waited on by blocking.
class SettingsService : public QObject {
 public:
  explicit SettingsService(QObject* parent = nullptr);
  ~SettingsService() override;  // waits for pending file work

  // "" means: follow the system language.
  QString languageTag() const { return _languageTag; }

  // Reads the file into languageTag(); a missing file leaves it as it is.
  QFuture<void> load();
  // Takes effect at once; the future finishes when the file is written.
  QFuture<void> setLanguageTag(const QString& tag);

 private:
  QFuture<void> _persist();
  // The file's path; the folder is created when missing. Empty, with
  // `error` set, when there is no such folder.
  static QString _file(QString* error);

  QString _languageTag;
  FileWorker _fileWork;
};
