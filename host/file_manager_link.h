#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The desktop services that sharing a file needs.
class FileManagerLink {
 public:
  // Runs once the file manager has answered: an empty error when it showed
  // the items, otherwise why it did not (no such service, no reply).
  using Done = std::function<void(const QString& error)>;

  virtual ~FileManagerLink() = default;

  // Whether the session has a message bus at all.
  virtual bool hasSessionBus() = 0;
  // Asks the session's file manager to show the items (file:// URLs)
  // without waiting for it; `done` runs later, on the calling thread.
  virtual void showItems(const QStringList& fileUrls, Done done) = 0;
  // Opens a folder with the desktop's default handler.
  virtual void openFolder(const QUrl& folder) = 0;
};
