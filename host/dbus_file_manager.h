#pragma once

#include "host/file_manager_link.h"

// The freedesktop file manager interface (org.freedesktop.FileManager1) on
// the session bus, and QDesktopServices for folders.
class DBusFileManager final : public FileManagerLink {
 public:
  bool hasSessionBus() override;
  void showItems(const QStringList& fileUrls, Done done) override;
  void openFolder(const QUrl& folder) override;
};
