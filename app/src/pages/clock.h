#pragma once

#include <cstdint>
#include <functional>

// Microseconds since the Unix epoch. Handlers that name files after the time
// take one of these, so that tests can fix "now".
using MicrosClock = std::function<std::int64_t()>;

std::int64_t systemMicrosNow();
