/*
 * Registers the host's application-information and share channels with the registry. The share
 * plug-in gets the caller's file manager link, or a new D-Bus one when none was given.
 */
#include "host/platform_plugins.h"

#include "app/src/platform/channel_registry.h"
#include "host/app_info_plugin.h"
#include "host/dbus_file_manager.h"
#include "host/share_plugin.h"

void registerPlatformPlugins(ChannelRegistry& registry,
                             std::shared_ptr<FileManagerLink> fileManager) {
  if (!fileManager) fileManager = std::make_shared<DBusFileManager>();
  registry.registerChannel(channels::appInfo, std::make_shared<AppInfoPlugin>());
  registry.registerChannel(channels::share, std::make_shared<SharePlugin>(std::move(fileManager)));
}
