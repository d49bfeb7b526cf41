// Process-wide state behind the exported functions: the engine slot, the
// play flag and the shared engines they hand out.
//
// Three kinds of lock exist: the slot's mutex, the play flag's mutex and each
// shared engine's mutex. No thread ever holds two of them at once. All three
// pass the device thread's priority on to their holder.
#pragma once

#include <memory>
#include <mutex>  // the lock guards that callers use

#include "engine/ffi/heard_taps.h"
#include "engine/ffi/inheriting_mutex.h"
#include "engine/graph/engine.h"

namespace tonalith::ffi {

inline constexpr std::size_t kEngineBlockSize = 512;

// One engine together with the mutex that guards it and its output as heard;
// lives as long as its last handle.
struct SharedEngine {
  SharedEngine(float sample_rate, std::size_t block_size) : engine(sample_rate, block_size) {}
  InheritingMutex mutex;
  GraphEngine engine;
  // Published by live output under `mutex`, read without it.
  HeardTaps heard;
};

using EngineHandle = std::shared_ptr<SharedEngine>;

// A new handle to the engine in the slot, or none before the first engine_init.
// Holds the slot's mutex only while copying the handle. For the callers of
// the exported functions, never the device thread: engines that left the
// slot and that nobody else holds any more are freed here, after the
// slot's mutex is let go.
EngineHandle get_engine() noexcept;

// The same handle for the device callback. It frees nothing: an engine
// replaced while the callback renders it stays retired in the slot until a
// later get_engine frees it, so that its buffers are never released on the
// device thread.
EngineHandle get_output_engine() noexcept;

// Puts `engine` into the slot. The previous handle leaves the slot under the
// slot's mutex and is freed after it, unless a call or the device callback
// still holds that engine; it is then retired until get_engine finds it
// free. Throws only when out of memory, and then before the slot changes.
void replace_engine(EngineHandle engine);

bool is_playing() noexcept;
void set_playing(bool playing) noexcept;

}  // namespace tonalith::ffi
