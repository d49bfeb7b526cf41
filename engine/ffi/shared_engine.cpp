#include "engine/ffi/shared_engine.h"

#include <utility>

namespace tonalith::ffi {
namespace {

// Function-local statics would add a guard check to every audio buffer;
// these are constant-initialised instead.
std::mutex g_engine_mutex;   // ENGINE
EngineHandle g_engine;       // guarded by g_engine_mutex
std::mutex g_playing_mutex;  // PLAYING
bool g_playing = false;      // guarded by g_playing_mutex

}  // namespace

EngineHandle get_engine() noexcept {
  std::lock_guard lock(g_engine_mutex);
  return g_engine;
}

void replace_engine(EngineHandle engine) noexcept {
  std::lock_guard lock(g_engine_mutex);
  // The old handle goes while the mutex is held; when it was the last one the
  // engine is destroyed here, never inside a concurrent holder's call.
  g_engine = std::move(engine);
}

bool is_playing() noexcept {
  std::lock_guard lock(g_playing_mutex);
  return g_playing;
}

void set_playing(bool playing) noexcept {
  std::lock_guard lock(g_playing_mutex);
  g_playing = playing;
}

}  // namespace tonalith::ffi
