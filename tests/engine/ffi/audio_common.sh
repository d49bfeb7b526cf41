# Helpers shared by the audio scripts: talking to the probe and reading raw
# float32 stereo captures. Sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

# probe_cmd COMMAND: sends one line to the probe coprocess, prints its answer.
probe_cmd() {
  echo "$1" >&"${PROBE[1]}" || fail "probe is gone (sending $1)"
  local answer
  read -r -t 120 answer <&"${PROBE[0]}" || fail "no answer from the probe to $1"
  echo "$answer"
}

# probe_quit: ends the probe and waits for it; its exit status must be 0.
probe_quit() {
  local pid="$PROBE_PID"
  echo quit >&"${PROBE[1]}"
  wait "$pid" || fail "the probe exited with status $?"
}

# file_size FILE
file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# peak FILE OFFSET LENGTH: the largest absolute sample of that byte range.
peak() {
  tail -c +"$(( $2 + 1 ))" "$1" | head -c "$3" |
    sox -t raw -r 48000 -e floating-point -b 32 -c 2 - -n stat 2>&1 |
    awk '/^Maximum amplitude/ {max=$3} /^Minimum amplitude/ {min=$3}
         END {if (min < 0) min = -min; print (max > min ? max : min)}'
}

# wait_until SECONDS COMMAND...: polls every half second.
wait_until() {
  local limit=$(( $1 * 2 )); shift
  local i
  for (( i = 0; i < limit; i++ )); do
    if "$@"; then return 0; fi
    sleep 0.5
  done
  return 1
}

# The capture is checked in half-second windows from `offset` (bytes into
# $capture). next_window CONDITION succeeds when the next whole window has a
# peak p meeting the awk condition, and moves past that window either way.
capture_window_bytes=$(( 48000 * 8 / 2 ))
next_window() {
  local size; size="$(file_size "$capture")"
  [ "$size" -ge $(( offset + capture_window_bytes )) ] || return 1
  local p; p="$(peak "$capture" "$offset" "$capture_window_bytes")"
  offset=$(( offset + capture_window_bytes ))
  awk -v p="$p" "BEGIN {exit !($1)}"
}
audible() { next_window 'p > 0.01'; }
silent() { next_window 'p == 0'; }
