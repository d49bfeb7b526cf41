// Puts a thread at the highest priority the system grants.
#pragma once

#include <sys/types.h>

#include <string>

namespace tonalith::audio_output {

// The real-time priority asked for: ahead of ordinary work and of
// PulseAudio's own threads (5), the most rtkit grants by default, and below
// the kernel's interrupt threads (50).
inline constexpr int kRealtimePriority = 20;

// Moves thread `tid` of this process to real-time scheduling: directly
// where the process may (root, or a real-time limit), else through rtkit.
// When both are refused, the thread keeps ordinary scheduling at the
// lowest nice value allowed. Gives one line that says which it got.
std::string raise_thread_priority(pid_t tid);

}  // namespace tonalith::audio_output
