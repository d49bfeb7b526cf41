# Runs the real program in a real window: a private X server, a private
# PulseAudio server with a null sink, the program, and the user's actions on
# its window. Sourced by the window test and by tools/screenshot; the
# caller sets `work` (an empty folder of its own) and, for the sound
# checks, sources tests/engine/ffi/audio_common.sh first.

# skip_without_window_tools: ends the calling test as skipped (status 77)
# when a program it drives the window or the sound server with is missing.
skip_without_window_tools() {
  local tool
  for tool in Xvfb xdotool pulseaudio pactl parec sox; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
  done
  /usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "SKIP: python3-xlib not installed"; exit 77; }
}

# start_display [SIZE]: a private X server on a free display number, which
# it writes once it accepts clients; exports DISPLAY.
start_display() {
  local size="${1:-1280x800}"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local i number=""
  for (( i = 0; i < 120; i++ )); do
    number="$(head -n 1 "$work/display" 2>/dev/null)"
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.25
  done
  [ -n "$number" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$number"
}

# start_sound_server: PulseAudio with only a null sink, the default output.
start_sound_server() {
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset PULSE_SERVER SDL_AUDIODRIVER
  pulseaudio -D -n --system=false --disallow-exit --exit-idle-time=-1 --disable-shm=true \
    --log-target=file:"$work/pulse.log" \
    --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=nullsink rate=48000" || return 1
  local i
  for (( i = 0; i < 60; i++ )); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.5
  done
  pactl set-default-sink nullsink
}

# start_capture FILE: records the sink's monitor as raw float32 stereo at
# 48000 Hz and waits until it delivers.
start_capture() {
  parec -d nullsink.monitor --raw --format=float32le --rate=48000 --channels=2 \
    --latency-msec=10 >"$1" &
  parec_pid=$!
  local i
  for (( i = 0; i < 120; i++ )); do
    [ -s "$1" ] && return 0
    sleep 0.5
  done
  return 1
}

# start_program PROGRAM [LANGUAGE]: starts it with its own home folder, so
# that its settings and snapshots are the run's own; LANGUAGE is the
# system's preferred language ("de_DE"; none by default).
start_program() {
  export HOME="$work/home"
  mkdir -p "$HOME"
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DOCUMENTS_DIR LANGUAGE LC_ALL LC_MESSAGES
  export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
  [ -n "${2:-}" ] && export LANGUAGE="$2"
  "$1" >"$work/program.log" 2>&1 &
  program_pid=$!
}

# wait_for_window: sets `window` to the id of the visible window "Murmel"
# and X, Y, WIDTH, HEIGHT to its geometry.
wait_for_window() {
  local i
  window=""
  for (( i = 0; i < 120; i++ )); do
    window="$(xdotool search --onlyvisible --name '^Murmel$' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.25
  done
  [ -n "$window" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# click_at DX DY: a left click at that point of the window.
click_at() {
  xdotool mousemove --sync $(( X + $1 )) $(( Y + $2 )) click 1
}

# The control row spreads five controls evenly between 24 insets: four
# 48-wide icon buttons and Explore, about 137 wide in English, with equal
# gaps around each; Arabic mirrors the row.
#   control_x N [LANGUAGE]: the x of the centre of the Nth control (1 to 5).
control_x() {
  local explore=137 icon=48
  local gap=$(( (WIDTH - 48 - 4 * icon - explore) / 6 ))
  local x=$(( 24 + $1 * gap + ($1 - 1) * icon ))
  if (( $1 == 2 )); then x=$(( x + explore / 2 )); else x=$(( x + icon / 2 )); fi
  (( $1 > 2 )) && x=$(( x + explore - icon ))
  [ "${2:-}" = ar ] && x=$(( WIDTH - x ))
  echo "$x"
}
explore_x() { control_x 2 "${1:-}"; }
save_x() { control_x 5 "${1:-}"; }

# close_window: asks the window to close, as its close button would.
close_window() {
  /usr/bin/python3 "$real_window_dir/close_window.py" "$window"
}

# close_and_wait_for_exit [SECONDS]: sends one close request and sets
# `status` to the program's exit status; fails when the program still runs
# SECONDS (default 3) after the request.
close_and_wait_for_exit() {
  close_window || return 1
  local i
  for (( i = 0; i < ${1:-3} * 10; i++ )); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      status=$?
      program_pid=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# close_and_time_exit [SECONDS]: as close_and_wait_for_exit, and sets
# `close_ms` to how long the program took to end after the window server had
# the request (polled every 10 ms).
close_and_time_exit() {
  close_window || return 1
  local sent now i
  sent="$(date +%s%N)"
  for (( i = 0; i < ${1:-3} * 100; i++ )); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      now="$(date +%s%N)"
      close_ms=$(( (now - sent) / 1000000 ))
      wait "$program_pid"
      status=$?
      program_pid=""
      return 0
    fi
    sleep 0.01
  done
  return 1
}

# stop_all: ends whatever of the above still runs.
stop_all() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  [ -n "${parec_pid:-}" ] && kill "$parec_pid" 2>/dev/null
  [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$work/runtime" ] && pulseaudio -k 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}

real_window_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
