// Per-thread uniform source for the noise and drift nodes: lock-free,
// seeded from the operating system once per thread, never reproducible.
#pragma once

namespace tonalith {

// One uniform float in [0, 1) from the calling thread's generator.
float thread_uniform() noexcept;

}  // namespace tonalith
