#include "host/process_end.h"

#include <cstdio>
#include <thread>

#include <unistd.h>

namespace ProcessEnd {

void armDeadline(int status) {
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
