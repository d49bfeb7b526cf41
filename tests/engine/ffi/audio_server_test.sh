#!/usr/bin/env bash
# Live output against a private PulseAudio with a null sink: a generated
# sound is heard on the sink's monitor, pause gives silence, and losing the
# sink writes one error line while the process and offline rendering carry on.
set -uo pipefail
probe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/audio_common.sh"

for tool in pulseaudio pactl parec sox; do
  # CI installs them (scripts/packages.txt): there a missing one is a fault.
  [ -n "${CI:-}" ] && { command -v "$tool" >/dev/null || fail "$tool not installed"; }
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 0; }
done

tmp="$(mktemp -d)"
chmod 700 "$tmp"
export XDG_RUNTIME_DIR="$tmp" HOME="$tmp"
unset PULSE_SERVER SDL_AUDIODRIVER
parec_pid=""
probe_pid=""
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null
  pulseaudio -k 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Root is fine as a per-user server when system mode is off; -n skips
# default.pa so that only the null sink exists.
pulseaudio -D -n --system=false --disallow-exit --exit-idle-time=-1 --disable-shm=true \
  --log-target=file:"$tmp/pulse.log" \
  --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=nullsink rate=48000" || fail "pulseaudio did not start"
wait_until 30 pactl info >/dev/null 2>&1 || fail "pulseaudio does not answer"
pactl set-default-sink nullsink || fail "no null sink"

capture="$tmp/monitor.raw"
parec -d nullsink.monitor --raw --format=float32le --rate=48000 --channels=2 --latency-msec=10 >"$capture" &
parec_pid=$!
captured() { [ "$(file_size "$capture")" -gt 0 ]; }
wait_until 60 captured || fail "parec delivers nothing"

coproc PROBE { exec "$probe" 2>"$tmp/probe.err"; }
probe_pid=$PROBE_PID

[ "$(probe_cmd init)" = "init 0" ] || fail "engine_init did not start live output: $(cat "$tmp/probe.err")"
sound="$(probe_cmd sound)"
[ "$sound" != "sound 0" ] || fail "no generated sound renders audibly"
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play"

# Heard: some half second of the capture after play carries signal.
offset="$(file_size "$capture")"
wait_until 60 audible || fail "the sound is not heard on the monitor"
echo "heard ($sound)"

# Once the device thread has run it is raised, and one line tells how.
raised() { grep -q '^audio thread: ' "$tmp/probe.err"; }
wait_until 30 raised || fail "no line about the audio thread: $(cat "$tmp/probe.err")"
[ "$(grep -c '^audio thread: ' "$tmp/probe.err")" -eq 1 ] || fail "more than one audio thread line"
echo "$(grep '^audio thread: ' "$tmp/probe.err")"

# Paused: once the buffered audio has drained, a whole window is silent.
[ "$(probe_cmd pause)" = "pause 0" ] || fail "engine_pause"
offset="$(file_size "$capture")"
wait_until 60 silent || fail "pause does not give silence"
echo "silent after pause"

# A later engine_init swaps what the running stream renders: the fresh
# engine has no sound (silence), the next load is heard.
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play"
[ "$(probe_cmd init)" = "init 0" ] || fail "a later engine_init must return 0"
offset="$(file_size "$capture")"
wait_until 60 silent || fail "the fresh engine is not silent"
[ "$(probe_cmd sound)" != "sound 0" ] || fail "no sound for the fresh engine"
offset="$(file_size "$capture")"
wait_until 60 audible || fail "the fresh engine's sound is not heard"
echo "a later engine_init replaces what is heard"

# Device loss while playing.
offset="$(file_size "$capture")"
wait_until 60 audible || fail "the sound is not heard again"
kill "$parec_pid" 2>/dev/null; wait "$parec_pid" 2>/dev/null; parec_pid=""
pactl unload-module module-null-sink || fail "cannot unload the sink"
lost() { grep -q '^音频输出错误: ' "$tmp/probe.err"; }
wait_until 60 lost || fail "no error line after the sink went away: $(cat "$tmp/probe.err")"
sleep 2  # a repeated report would show up by now
lines="$(grep -c '^音频输出错误: ' "$tmp/probe.err")"
[ "$lines" -eq 1 ] || fail "expected one error line, got $lines"
kill -0 "$probe_pid" 2>/dev/null || fail "the process died with its device"
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play after the loss"
read -r word written rms <<<"$(probe_cmd render)"
[ "$word $written" = "render 96000" ] || fail "offline rendering after the loss: $word $written"
awk -v r="$rms" 'BEGIN {exit !(r > 0.02)}' || fail "silent offline rendering after the loss"
echo "device loss: one line, process alive, rendering works"

probe_quit
echo "PASS"
