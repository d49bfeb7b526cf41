#include "engine/ffi/shared_engine.h"

#include <utility>

namespace tonalith::ffi {
namespace {

// A value and the mutex that guards it.
template <typename T>
struct Guarded {
  InheritingMutex mutex;
  T value{};
};

// An engine that left the slot while another holder may still have it, in
// a list that the slot owns.
struct Retired {
  EngineHandle engine;
  Retired* next = nullptr;
};

// The slot's handle and the engines it retired, under one mutex.
struct EngineSlot {
  InheritingMutex mutex;
  EngineHandle current;
  Retired* retired = nullptr;
};

// Never destroyed: the device thread may still render while the process
// runs its exit handlers, and everything here lives until the process ends.
template <typename T>
union Forever {
  Forever() : held() {}
  ~Forever() {}
  T held;
};

// Initialised when the library is loaded, before any of its functions can
// run; as namespace-scope objects they need no guard check on the audio
// thread's path.
Forever<EngineSlot> engine_slot;
Forever<Guarded<bool>> play_flag;
EngineSlot& ENGINE = engine_slot.held;    // empty until the first engine_init, never emptied again
Guarded<bool>& PLAYING = play_flag.held;  // false when the library is loaded

// Unlinks the retired engines that only the slot still holds and returns
// them; the caller frees them once the slot's mutex is let go. Nobody can
// take a new handle to a retired engine, so a count of one stays one.
Retired* take_unheld(EngineSlot& slot) noexcept {
  Retired* unheld = nullptr;
  Retired** link = &slot.retired;
  while (Retired* entry = *link) {
    if (entry->engine.use_count() == 1) {
      *link = entry->next;
      entry->next = unheld;
      unheld = entry;
    } else {
      link = &entry->next;
    }
  }
  return unheld;
}

void free_retired(Retired* list) noexcept {
  while (list != nullptr) delete std::exchange(list, list->next);
}

}  // namespace

EngineHandle get_engine() noexcept {
  EngineHandle handle;
  Retired* unheld = nullptr;
  {
    std::lock_guard lock(ENGINE.mutex);
    handle = ENGINE.current;
    if (ENGINE.retired != nullptr) unheld = take_unheld(ENGINE);
  }
  free_retired(unheld);
  return handle;
}

EngineHandle get_output_engine() noexcept {
  std::lock_guard lock(ENGINE.mutex);
  return ENGINE.current;
}

void replace_engine(EngineHandle engine) {
  // Allocated before the exchange, so that nothing under the slot's mutex
  // allocates or frees.
  auto entry = std::make_unique<Retired>();
  Retired* unheld = nullptr;
  {
    std::lock_guard lock(ENGINE.mutex);
    entry->engine = std::exchange(ENGINE.current, std::move(engine));
    if (entry->engine) {
      entry->next = ENGINE.retired;
      ENGINE.retired = entry.release();
    }
    unheld = take_unheld(ENGINE);
  }
  free_retired(unheld);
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
