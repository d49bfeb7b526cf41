#pragma once

#include <chrono>

// How the program ends once its window has closed: the user expects the
// window, its sound and the process to go at once, whatever is still open.
namespace ProcessEnd {

// The longest the end may take after the window closed; the sound stops
// with the process.
constexpr std::chrono::milliseconds kDeadline{1500};

// Ends the process with `status` at the deadline, whatever is still running
// by then (a teardown waiting for the GL driver, a render given up). Call it
// as soon as the window has closed; calls after the first do nothing.
void armDeadline(int status);

// Ends the process with `status` now, without running the teardown of the
// objects still alive (the QML engine, the GL driver, the sound server's
// client), which serves no one once the window is gone.
[[noreturn]] void now(int status);

}  // namespace ProcessEnd
