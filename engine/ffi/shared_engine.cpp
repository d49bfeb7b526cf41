#include "engine/ffi/shared_engine.h"

#include <utility>

namespace tonalith::ffi {
namespace {

// A value and the mutex that guards it.
template <typename T>
struct Guarded {
  std::mutex mutex;
  T value{};
};

// Never destroyed: the device thread may still render while the process
// runs its exit handlers, and everything here lives until the process ends.
template <typename T>
union Forever {
  constexpr Forever() : held() {}
  ~Forever() {}
  T held;
};

// Constant-initialised, so the audio thread's path has no guard check.
Forever<Guarded<EngineHandle>> engine_slot;
Forever<Guarded<bool>> play_flag;
Guarded<EngineHandle>& ENGINE =
    engine_slot.held;                     // empty until the first engine_init, never emptied again
Guarded<bool>& PLAYING = play_flag.held;  // false when the library is loaded

}  // namespace

EngineHandle get_engine() noexcept {
  std::lock_guard lock(ENGINE.mutex);
  return ENGINE.value;
}

void replace_engine(EngineHandle engine) noexcept {
  std::lock_guard lock(ENGINE.mutex);
  // The previous handle is released here, under the slot's mutex; a call
  // that still holds that engine keeps it alive until it returns.
  ENGINE.value = std::move(engine);
}

bool is_playing() noexcept {
  std::lock_guard lock(PLAYING.mutex);
  return PLAYING.value;
}

void set_playing(bool playing) noexcept {
  std::lock_guard lock(PLAYING.mutex);
  PLAYING.value = playing;
}

}  // namespace tonalith::ffi
