#!/usr/bin/env bash
# Closing the window while a long recording renders: the real program,
# installed, in a real window with a private sound server. A 600 s recording
# is started from the recording sheet and the window closed at once: the
# program ends with status 0 within its deadline of 1.5 s, the sink falls
# silent, and the recordings folder holds no file of the recording, neither
# under its name nor under a temporary one.
#   close_while_recording_test.sh BUILD_DIR
set -uo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
source "$root/tests/engine/ffi/audio_common.sh"
source "$here/real_window.sh"

skip_without_window_tools

work="$(mktemp -d)"
trap 'stop_all; rm -rf "$work"' EXIT
on_failure() {
  echo "--- program output" >&2
  cat "$work/program.log" >&2 2>/dev/null
  fail "$@"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "install: $(cat "$work/install.log")"
start_display || fail "no X server"
start_sound_server || fail "no sound server: $(cat "$work/pulse.log")"
capture="$work/monitor.raw"
start_capture "$capture" || fail "parec delivers nothing"

start_program "$work/prefix/bin/murmel"
wait_for_window || on_failure "no window \"Murmel\" appeared"
explore_y=$(( HEIGHT - ${MURMEL_EXPLORE_FROM_BOTTOM:-76} ))
# A random sound can start quietly: a few presses at most.
heard=""
for attempt in 1 2 3; do
  click_at "$(explore_x)" "$explore_y"
  offset="$(file_size "$capture")"
  if wait_until 15 audible; then heard=yes; break; fi
done
[ -n "$heard" ] || on_failure "Explore is not heard"

# The record button is the first control; the sheet's slider ends 252 px
# right of the window's centre, 156 px above its bottom, and its start
# button lies 200 px right of the centre, 48 px above the bottom.
click_at "$(control_x 1)" "$explore_y"
sleep 1
click_at $(( WIDTH / 2 + 252 )) $(( HEIGHT - 156 ))
click_at $(( WIDTH / 2 + 200 )) $(( HEIGHT - 48 ))
# The progress dialog shows and the render starts 50 ms later; 600 s of
# audio take seconds to render.
sleep 0.5
close_and_time_exit 3 || on_failure "the program still runs 3 s after one close request"
[ "$status" -eq 0 ] || on_failure "the program exited with status $status"
echo "one close request during the recording ended the program after ${close_ms} ms"
(( close_ms <= 1500 )) || on_failure "the program ended ${close_ms} ms after the close request, past its 1.5 s"
offset="$(file_size "$capture")"
wait_until 5 silent || on_failure "the sink still sounds after the program ended"

recordings="$HOME/Documents/recordings"
left="$(ls -A "$recordings" 2>/dev/null)"
[ -z "$left" ] || on_failure "the recording left files in $recordings: $left"
echo "PASS: no file of the recording is left"
