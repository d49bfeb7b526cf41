#pragma once

#include "app/src/services/dsp_bindings.h"

#include <QStringList>

#include <memory>
#include <optional>

// Binds the engine library (from the default places, or from the given paths
// tried in order) and initialises the engine once, writing one debug line
// either way. Null when the library cannot be opened or lacks a required
// export: the application then runs without an engine for the rest of the
// process, and nothing retries.
std::unique_ptr<const DspBindings> startEngine(const std::optional<QStringList>& libraryPaths);
