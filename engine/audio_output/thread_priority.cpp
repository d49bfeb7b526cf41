#include "engine/audio_output/thread_priority.h"

#include <SDL2/SDL.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tonalith::audio_output {
namespace {

#ifndef SCHED_RESET_ON_FORK
#define SCHED_RESET_ON_FORK 0x40000000
#endif

std::string policy_text(pid_t tid) {
  const int policy = sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK;
  sched_param param{};
  sched_getparam(tid, &param);
  const char* name = policy == SCHED_FIFO ? "SCHED_FIFO"
                     : policy == SCHED_RR ? "SCHED_RR"
                                          : nullptr;
  if (name == nullptr) return {};
  return std::string(name) + " priority " + std::to_string(param.sched_priority);
}

// Real-time scheduling through sched_setscheduler, at kRealtimePriority or
// the process's real-time limit, whichever is lower; errno on failure.
int set_realtime(pid_t tid) {
  int priority = kRealtimePriority;
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur > 0)
    priority = std::min(priority, static_cast<int>(limit.rlim_cur));
  sched_param param{};
  param.sched_priority = priority;
  // Threads the device thread might start stay ordinary.
  if (sched_setscheduler(tid, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0) return 0;
  return errno;
}

// The lowest nice value this process may set (RLIMIT_NICE allows 20 - limit).
void lower_nice(pid_t tid) {
  int lowest = -20;
  rlimit limit{};
  if (getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    lowest = std::max(-20, 20 - static_cast<int>(limit.rlim_cur));
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
  if (errno == 0 && now > lowest) setpriority(PRIO_PROCESS, static_cast<id_t>(tid), lowest);
}

}  // namespace

std::string raise_thread_priority(pid_t tid) {
  const int refused = set_realtime(tid);
  if (refused == 0) return "audio thread: real-time, " + policy_text(tid);
  // rtkit over D-Bus, as SDL asks it (it also sets the CPU-time limit rtkit wants).
  if (SDL_LinuxSetThreadPriorityAndPolicy(tid, SDL_THREAD_PRIORITY_TIME_CRITICAL, SCHED_RR) == 0) {
    const std::string got = policy_text(tid);
    if (!got.empty()) return "audio thread: real-time through rtkit, " + got;
  }
  lower_nice(tid);
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
  return std::string("audio thread: real-time refused (") + std::strerror(refused) +
         "), ordinary scheduling at nice " + std::to_string(errno == 0 ? nice : 0);
}

}  // namespace tonalith::audio_output
