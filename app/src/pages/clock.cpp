/*
 * Reads the system wall clock as whole microseconds since the epoch.
 */
#include "app/src/pages/clock.h"

#include <chrono>

std::int64_t systemMicrosNow() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
