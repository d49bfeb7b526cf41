// How late threads wake on this machine: one real-time thread (when the
// system grants it) and one ordinary thread each sleep to a 1 ms grid and
// print every wake-up later than the threshold, with its time. It also
// prints when any of the watched threads (by id, for instance kernel
// threads such as khungtaskd) has run, so that late wake-ups can be laid
// beside what ran at the time.
//   wakeup_latency SECONDS THRESHOLD_MS [TID...]
// Output lines: "<monotonic s> late <fifo|other> <ms>", "<monotonic s> ran <tid> <comm> <ms of
// CPU>".
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

double seconds(const timespec& t) {
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

timespec now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t;
}

void add_ns(timespec& t, long ns) {
  t.tv_nsec += ns;
  while (t.tv_nsec >= 1000000000L) {
    t.tv_nsec -= 1000000000L;
    ++t.tv_sec;
  }
}

std::mutex print_mutex;

// Cumulative CPU time of a thread in nanoseconds, from /proc/<tid>/schedstat.
long long run_ns(int tid) {
  std::ifstream in("/proc/" + std::to_string(tid) + "/schedstat");
  long long ns = -1;
  in >> ns;
  return ns;
}

std::string comm(int tid) {
  std::ifstream in("/proc/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

void sleeper(const char* kind, double until, double threshold_ms, const std::vector<int>* watched) {
  std::vector<long long> last;
  std::vector<std::string> names;
  if (watched != nullptr)
    for (int tid : *watched) {
      last.push_back(run_ns(tid));
      names.push_back(comm(tid));
    }
  timespec next = now();
  for (long tick = 0;; ++tick) {
    add_ns(next, 1000000L);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    const timespec woke = now();
    const double late_ms = 1e3 * (seconds(woke) - seconds(next));
    if (late_ms > threshold_ms) {
      std::lock_guard lock(print_mutex);
      std::printf("%.4f late %s %.2f\n", seconds(next), kind, late_ms);
      std::fflush(stdout);
    }
    if (watched != nullptr && tick % 10 == 0) {
      for (std::size_t i = 0; i < watched->size(); ++i) {
        const long long ns = run_ns((*watched)[i]);
        if (ns != last[i] && last[i] >= 0) {
          std::lock_guard lock(print_mutex);
          std::printf("%.4f ran %d %s %.3f\n", seconds(woke), (*watched)[i], names[i].c_str(),
                      1e-6 * static_cast<double>(ns - last[i]));
          std::fflush(stdout);
        }
        last[i] = ns;
      }
    }
    if (seconds(woke) > until) return;
    if (late_ms > 1.0) next = woke;  // keep to the grid from here on
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wakeup_latency SECONDS THRESHOLD_MS [TID...]\n");
    return 2;
  }
  const double until = seconds(now()) + std::atof(argv[1]);
  const double threshold = std::atof(argv[2]);
  std::vector<int> watched;
  for (int i = 3; i < argc; ++i) watched.push_back(std::atoi(argv[i]));

  std::thread fifo([&] {
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO) / 2;
    const bool real_time = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    sleeper(real_time ? "fifo" : "other-refused", until, threshold, &watched);
  });
  std::thread other([&] { sleeper("other", until, threshold, nullptr); });
  fifo.join();
  other.join();
  return 0;
}
