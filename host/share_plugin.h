#pragma once

#include "app/src/platform/channel_registry.h"
#include "host/file_manager_link.h"

#include <memory>

// Shares files the Linux way: the file manager opens with the files
// selected, so that the user can pass them on. Without a file manager
// service the files' folders open with the desktop's default handler.
// Answers with empty text once the desktop has them; never blocks.
class SharePlugin final : public PlatformChannel {
 public:
  explicit SharePlugin(std::shared_ptr<FileManagerLink> link);

  // "shareFiles" {"paths": QStringList, "subject": QString, "origin": QRectF}:
  // subject and origin have no place in a file manager and are not used.
  void handle(const QString& method, const QVariantMap& arguments, ChannelReply reply) override;

 private:
  std::shared_ptr<FileManagerLink> _link;
};
