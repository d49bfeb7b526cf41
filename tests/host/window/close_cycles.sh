#!/usr/bin/env bash
# Start, Explore, play, close, over and over: the real program, installed, in
# a real window on a private X server with a private sound server. Every
# cycle sends one close request, which must end the program with status 0
# within 3 s, and the sink must be silent right after. Each cycle's line
# says how long the end took after the window server had the request.
#   close_cycles.sh BUILD_DIR [CYCLES [PLAY_SECONDS]]   (default 5 cycles of 30 s)
set -uo pipefail
build="$1"
cycles="${2:-5}"
play="${3:-30}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
source "$root/tests/engine/ffi/audio_common.sh"
source "$here/real_window.sh"

skip_without_window_tools

work="$(mktemp -d)"
trap 'stop_all; rm -rf "$work"' EXIT
on_failure() {
  echo "--- program output" >&2
  tail -n 40 "$work/program.log" >&2 2>/dev/null
  fail "cycle $cycle: $*"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "install: $(cat "$work/install.log")"
start_display || fail "no X server"
start_sound_server || fail "no sound server: $(cat "$work/pulse.log")"
capture="$work/monitor.raw"
start_capture "$capture" || fail "parec delivers nothing"

close_times=()
for (( cycle = 1; cycle <= cycles; cycle++ )); do
  rm -rf "$work/home"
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
  sleep "$play"
  close_and_time_exit 3 || on_failure "the program still runs 3 s after one close request"
  [ "$status" -eq 0 ] || on_failure "the program exited with status $status"
  offset="$(file_size "$capture")"
  wait_until 5 silent || on_failure "the sink still sounds after the program ended"
  echo "cycle $cycle: played ${play} s, one close request ended the program after ${close_ms} ms"
  close_times+=("$close_ms")
done
echo "PASS: $cycles cycles; the program ended $(printf '%s\n' "${close_times[@]}" | sort -n |
  awk '{t[NR] = $1} END {printf "%d ms (median) to %d ms (longest)", t[int((NR + 1) / 2)], t[NR]}') after the close request"
