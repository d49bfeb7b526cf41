// Process-wide state behind the exported functions: the engine slot, the
// play flag and the shared engines they hand out.
//
// Three kinds of lock exist: the slot's mutex, the play flag's mutex and each
// shared engine's mutex. No thread ever holds two of them at once.
#pragma once

#include <memory>
#include <mutex>

#include "engine/graph/engine.h"

namespace tonalith::ffi {

inline constexpr std::size_t kEngineBlockSize = 512;

// One engine together with the mutex that guards it; lives as long as its
// last handle.
struct SharedEngine {
  SharedEngine(float sample_rate, std::size_t block_size) : engine(sample_rate, block_size) {}
  std::mutex mutex;
  GraphEngine engine;
};

using EngineHandle = std::shared_ptr<SharedEngine>;

// A new handle to the engine in the slot, or none before the first engine_init.
// Holds the slot's mutex only while copying the handle.
EngineHandle get_engine() noexcept;

// Puts `engine` into the slot; the previous handle is released under the
// slot's mutex (calls still holding that engine keep it alive).
void replace_engine(EngineHandle engine) noexcept;

bool is_playing() noexcept;
void set_playing(bool playing) noexcept;

}  // namespace tonalith::ffi
