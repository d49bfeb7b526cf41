/*
 * Ends the process without teardown, either at once or from a detached thread that waits out the
 * deadline.
 */
#include "host/process_end.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace ProcessEnd {

void armDeadline(int status) {
  static std::atomic_flag armed;
  // test_and_set lets only the first call start the timer thread.
  if (armed.test_and_set()) return;
  std::thread([status] {
    std::this_thread::sleep_for(kDeadline);
    now(status);
  }).detach();
}

void now(int status) {
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace ProcessEnd
