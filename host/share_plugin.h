#pragma once

#include "app/src/platform/channel_registry.h"
#include "host/file_manager_link.h"

#include <memory>

// Shares files the Linux way: the file manager opens with the files
// selected, so that the user can pass them on. Answers with empty text once
// the file manager shows them; never blocks. Without a session bus or a file
// manager service the files' folders are handed to the desktop's default
// handler, and the request fails with the reason, so that the application
// can tell the user where the files are.
class SharePlugin final : public PlatformChannel {
 public:
  explicit SharePlugin(std::shared_ptr<FileManagerLink> link);

  // "shareFiles" {"paths": QStringList, "subject": QString, "origin": QRectF}:
  // subject and origin have no place in a file manager and are not used.
  void handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) override;

 private:
  std::shared_ptr<FileManagerLink> _link;
};
