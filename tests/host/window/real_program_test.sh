#!/usr/bin/env bash
# The real program as a user runs it: installed, in a real window on a
# private X server, with a private sound server. Explore is heard on the
# null sink's monitor, Save keeps a snapshot with its recording, a tap on
# the upper area silences the sound, the favourites sheet plays the snapshot
# again, and closing the window ends the program with status 0.
#   real_program_test.sh BUILD_DIR
set -uo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
source "$root/tests/engine/ffi/audio_common.sh"
source "$here/real_window.sh"

skip_without_window_tools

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

# Save: the last of the five controls, then a name and tags typed into the
# dialog, whose Save button lies right of and below the window's centre.
documents="$HOME/Documents"
click_at "$(save_x)" "$explore_y"
sleep 1
xdotool type --delay 20 "  Evening drone "
xdotool key Tab
xdotool type --delay 20 " a,, b , a"
click_at $(( WIDTH / 2 + 100 )) $(( HEIGHT / 2 + 120 ))
saved() { grep -q '"name":"Evening drone"' "$documents/snapshots.json" 2>/dev/null; }
wait_until 20 saved || on_failure "no snapshot \"Evening drone\" in $documents/snapshots.json"
grep -q '"tags":\["a","b","a"\]' "$documents/snapshots.json" ||
  on_failure "the tags are not a, b, a: $(cat "$documents/snapshots.json")"
recording="$(sed -n 's/.*"wavPath":"\([^"]*\)".*/\1/p' "$documents/snapshots.json")"
case "$recording" in "$documents"/recordings/[0-9]*.wav) ;; *) on_failure "wavPath is \"$recording\"" ;; esac
# Ten seconds of 16-bit stereo at 48000 Hz after a 44-byte header.
[ "$(file_size "$recording")" = $(( 44 + 10 * 48000 * 4 )) ] ||
  on_failure "the recording $recording is not 10 s of WAV"
echo "Save keeps the snapshot with its tags and a 10 s recording"
sleep 1  # the dialog fades out

# The upper area pauses.
click_at $(( WIDTH / 2 )) $(( HEIGHT / 4 ))
offset="$(file_size "$capture")"
wait_until 20 silent || on_failure "a tap on the upper area does not silence the sound"
echo "a tap on the upper area silences it"

# The favourites sheet lists the snapshot; its play button (the second of
# four at the end of the only row) plays it again.
click_at $(( WIDTH - 64 )) 32
sleep 1
click_at $(( WIDTH / 2 + 196 )) $(( HEIGHT - 53 ))
offset="$(file_size "$capture")"
wait_until 15 audible || on_failure "the snapshot's play button in the favourites sheet is not heard"
echo "the favourites sheet plays the saved snapshot"
click_at $(( WIDTH / 2 )) $(( HEIGHT / 4 ))
offset="$(file_size "$capture")"
wait_until 20 silent || on_failure "a tap on the upper area does not silence the snapshot"

close_and_wait_for_exit 3 || on_failure "the program still runs 3 s after one close request"
[ "$status" -eq 0 ] || on_failure "the program exited with status $status"
echo "closing the window ends the program with status 0"
echo "PASS"
