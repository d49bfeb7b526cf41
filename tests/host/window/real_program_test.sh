#!/usr/bin/env bash
# The real program as a user runs it: installed, in a real window on a
# private X server, with a private sound server. Explore is heard on the
# null sink's monitor, a tap on the upper area silences it, and closing the
# window ends the program with status 0.
#   real_program_test.sh BUILD_DIR
set -uo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
source "$root/tests/engine/ffi/audio_common.sh"
source "$here/real_window.sh"

for tool in Xvfb xdotool pulseaudio pactl parec sox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "SKIP: python3-xlib not installed"; exit 77; }

work="$(mktemp -d)"
cleanup() {
  stop_all
  rm -rf "$work"
}
trap cleanup EXIT
on_failure() {
  echo "--- program output" >&2
  cat "$work/program.log" >&2 2>/dev/null
  fail "$@"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "install: $(cat "$work/install.log")"
program="$work/prefix/bin/murmel"
[ -x "$program" ] || fail "no installed program at $program"

start_display || fail "no X server"
start_sound_server || fail "no sound server: $(cat "$work/pulse.log")"
capture="$work/monitor.raw"
start_capture "$capture" || fail "parec delivers nothing"

start_program "$program"
wait_for_window || on_failure "no window \"Murmel\" appeared"
[ "$WIDTH" = 1100 ] && [ "$HEIGHT" = 760 ] || on_failure "window is ${WIDTH}x${HEIGHT}, not 1100x760"
read -r screen_width screen_height <<<"$(xdotool getdisplaygeometry)"
[ "$X" = $(( (screen_width - WIDTH) / 2 )) ] && [ "$Y" = $(( (screen_height - HEIGHT) / 2 )) ] ||
  on_failure "window at $X,$Y is not centred on the ${screen_width}x${screen_height} screen"
echo "window $window at $X,$Y, ${WIDTH}x${HEIGHT}"

offset="$(file_size "$capture")"
wait_until 10 silent || on_failure "sound before Explore"

explore_x="$(explore_x)"
explore_y=$(( HEIGHT - ${MURMEL_EXPLORE_FROM_BOTTOM:-76} ))
# A random sound can start quietly: a few presses at most.
heard=""
for attempt in 1 2 3; do
  click_at "$explore_x" "$explore_y"
  offset="$(file_size "$capture")"
  if wait_until 15 audible; then heard=yes; break; fi
done
[ -n "$heard" ] || on_failure "Explore is not heard on the monitor"
echo "Explore is heard"

# The upper area pauses.
click_at $(( WIDTH / 2 )) $(( HEIGHT / 4 ))
offset="$(file_size "$capture")"
wait_until 20 silent || on_failure "a tap on the upper area does not silence the sound"
echo "a tap on the upper area silences it"

close_and_wait_for_exit 20 || on_failure "the program still runs after its window was closed"
[ "$status" -eq 0 ] || on_failure "the program exited with status $status"
echo "closing the window ends the program with status 0"
echo "PASS"
