#pragma once

#include "host/file_manager_link.h"

#include <memory>

class ChannelRegistry;

// Registers the host's plug-ins, application information first, then the
// share sheet; done before the application module loads.
void registerPlatformPlugins(ChannelRegistry& registry,
                             std::shared_ptr<FileManagerLink> fileManager = nullptr);
