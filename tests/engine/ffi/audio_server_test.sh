#!/usr/bin/env bash
# Live output against a private PulseAudio with a null sink: a generated
# sound is heard on the sink's monitor, a pause is heard at once (only the
# sink's own latency is still heard), a stall of the player makes the
# server report an underflow and the buffer grow in place, after which a
# stall of the same length passes, and losing the sink writes one error
# line while the process and offline rendering carry on.
#   audio_server_test.sh PROBE MONITOR_CAPTURE SILENCE_ONSET
set -uo pipefail
probe="$1" monitor_capture="$2" silence_onset="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/audio_common.sh"

for tool in pulseaudio pactl sox; do
  # CI installs them (scripts/packages.txt): there a missing one is a fault.
  [ -n "${CI:-}" ] && { command -v "$tool" >/dev/null || fail "$tool not installed"; }
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 0; }
done

tmp="$(mktemp -d)"
chmod 700 "$tmp"
export XDG_RUNTIME_DIR="$tmp" HOME="$tmp"
unset PULSE_SERVER SDL_AUDIODRIVER
capture_pid=""
probe_pid=""
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  [ -n "$capture_pid" ] && kill "$capture_pid" 2>/dev/null
  pulseaudio -k 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Root is fine as a per-user server when system mode is off; -n skips
# default.pa so that no sink exists until the null sink is loaded. Its
# debug log tells of every underrun of the player's stream.
pulseaudio -D -n --system=false --disallow-exit --exit-idle-time=-1 --disable-shm=true \
  --log-level=debug --log-target=file:"$tmp/pulse.log" \
  --load=module-native-protocol-unix || fail "pulseaudio did not start"
wait_until 30 pactl info >/dev/null 2>&1 || fail "pulseaudio does not answer"

# A server without a sink: no output device.
coproc PROBE { exec "$probe" 2>"$tmp/probe.err"; }
[ "$(probe_cmd init)" = "init 1" ] || fail "engine_init without a sink: $(cat "$tmp/probe.err")"
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play without a sink"
probe_quit
echo "a server without a sink: init 1"

pactl load-module module-null-sink sink_name=nullsink rate=48000 >/dev/null || fail "no null sink"
pactl set-default-sink nullsink || fail "no null sink"

capture="$tmp/monitor.raw" times="$tmp/monitor.times"
"$monitor_capture" nullsink.monitor "$capture" "$times" 10 &
capture_pid=$!
captured() { [ "$(file_size "$capture")" -gt 0 ]; }
wait_until 60 captured || fail "the capture delivers nothing"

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

# Paused: the server drops what it holds for the stream, so the capture
# falls silent within the sink's latency (as the server reports it) and
# 50 ms: the block being rendered as the flag went off, and the capture's
# timing. The moment of the pause is taken after engine_pause has returned
# and is found in the capture by the server's own account of what it holds
# for the recorder, so a slow machine can make the time measured shorter,
# never longer. A fresh null sink consumes unevenly at first: after three
# seconds of capture more it runs at its pace. Playing again is heard.
grown_by() { [ "$(file_size "$capture")" -ge $(( $1 + 3 * 48000 * 8 )) ]; }
check_pause() {
  wait_until 60 grown_by "$(file_size "$capture")" || fail "the capture stalls"
  local sink_us
  sink_us="$(pactl list sink-inputs | awk '/Sink Latency/ {s = $3} END {print s + 0}')"
  [ "$(probe_cmd pause)" = "pause 0" ] || fail "engine_pause"
  local paused_at; read -r _ paused_at <<<"$(probe_cmd now)"
  offset="$(file_size "$capture")"
  wait_until 60 silent || fail "pause does not give silence ($1)"
  local heard_ms limit_ms=$(( sink_us / 1000 + 50 ))
  heard_ms="$("$silence_onset" "$capture" "$times" 20 "$paused_at")"
  awk -v h="$heard_ms" -v l="$limit_ms" 'BEGIN {exit !(h != "none" && h <= l)}' ||
    fail "silent $heard_ms ms after the pause ($1), more than $limit_ms ms"
  echo "silent $heard_ms ms after pause ($1; the sink holds $(( sink_us / 1000 )) ms)"
  [ "$(probe_cmd play)" = "play 0" ] || fail "engine_play"
  offset="$(file_size "$capture")"
  wait_until 60 audible || fail "the sound is not heard again after the pause ($1)"
}
check_pause "start size"

# A stall of the player: its threads stopped for 150 ms, longer than the
# start buffer holds. The server reports the underflow, and the buffer
# grows in place: one line, the same stream. A second stall of the same
# length then passes without an underflow, and nothing grows again. On a
# busy machine the sound may already have underrun and grown the buffer
# by now (on a short stall, one doubling): the stall then grows it from
# there, unless it is at the cap already.
underruns() { grep -c "Implicit underrun of 'Live output'" "$tmp/pulse.log"; }
growth_lines() { grep -c '^audio output: after underruns the device buffer grew to ' "$tmp/probe.err"; }
buffer_frames() {
  sed -n -e 's/^audio thread: .*; device buffer \([0-9]*\) frames .*/\1/p' \
    -e 's/^audio output: after underruns the device buffer grew to \([0-9]*\) frames .*/\1/p' \
    "$tmp/probe.err" | tail -n 1
}
stall_player() { kill -STOP "$probe_pid"; sleep 0.15; kill -CONT "$probe_pid"; }
stream="$(pactl list short sink-inputs)"
[ "$(wc -l <<<"$stream")" -eq 1 ] || fail "expected one stream: $stream"
grown_before="$(growth_lines)"
[ "$grown_before" -eq 0 ] || echo "the machine's load grew the buffer to $(buffer_frames) frames before the stall"
if [ "$(buffer_frames)" -lt 8192 ]; then
  grown() { [ "$(growth_lines)" -gt "$grown_before" ]; }
  before="$(underruns)"
  stall_player
  wait_until 20 grown || fail "no growth after a stall: $(cat "$tmp/probe.err")"
  [ "$(underruns)" -gt "$before" ] || fail "the server reported no underrun of the stall"
  sleep 2
  [ "$(growth_lines)" -eq $(( grown_before + 1 )) ] ||
    fail "one stall grew the buffer more than once: $(cat "$tmp/probe.err")"
fi
[ "$(pactl list short sink-inputs | awk '{print $1}')" = "$(awk '{print $1}' <<<"$stream")" ] ||
  fail "the stream was replaced: $(pactl list short sink-inputs)"
buffer_us="$(pactl list sink-inputs | awk '/Buffer Latency/ {print $3 + 0}')"
[ "$buffer_us" -ge 150000 ] || fail "the server holds $buffer_us us after the growth"
echo "$(grep '^audio output: after underruns' "$tmp/probe.err")"
grown_first="$(growth_lines)"
before="$(underruns)"
stall_player
sleep 2
[ "$(underruns)" -eq "$before" ] || fail "the second stall underran: $(tail -n 5 "$tmp/pulse.log")"
[ "$(growth_lines)" -eq "$grown_first" ] || fail "the second stall grew the buffer: $(cat "$tmp/probe.err")"
echo "a second stall passed without underrun (the server holds $(( buffer_us / 1000 )) ms)"
check_pause "after the growth"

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
kill "$capture_pid" 2>/dev/null; wait "$capture_pid" 2>/dev/null; capture_pid=""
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
