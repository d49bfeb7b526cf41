#!/usr/bin/env bash
# The live output's threads under ThreadSanitizer: the probe, built with it,
# plays against a private PulseAudio with a null sink while the stream
# starts, pauses and plays again, grows after a stall of the player, and
# fails as the sink goes away. Any report of the sanitizer fails the test;
# only libpulse's own are suppressed.
#   audio_threads_test.sh PROBE SUPPRESSIONS
set -uo pipefail
probe="$1" suppressions="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/audio_common.sh"

for tool in pulseaudio pactl; do
  [ -n "${CI:-}" ] && { command -v "$tool" >/dev/null || fail "$tool not installed"; }
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 0; }
done

tmp="$(mktemp -d)"
chmod 700 "$tmp"
export XDG_RUNTIME_DIR="$tmp" HOME="$tmp"
unset PULSE_SERVER SDL_AUDIODRIVER
export TSAN_OPTIONS="${TSAN_OPTIONS:-} halt_on_error=1 suppressions=$suppressions"
probe_pid=""
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  pulseaudio -k 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

pulseaudio -D -n --system=false --disallow-exit --exit-idle-time=-1 --disable-shm=true \
  --log-target=file:"$tmp/pulse.log" \
  --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=nullsink rate=48000" || fail "pulseaudio did not start"
wait_until 30 pactl info >/dev/null 2>&1 || fail "pulseaudio does not answer"
pactl set-default-sink nullsink || fail "no null sink"

coproc PROBE { exec "$probe" 2>"$tmp/probe.err"; }
probe_pid=$PROBE_PID
[ "$(probe_cmd init)" = "init 0" ] || fail "engine_init: $(cat "$tmp/probe.err")"
[ "$(probe_cmd sound)" != "sound 0" ] || fail "no sound"
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play"
sleep 1
for round in 1 2; do
  [ "$(probe_cmd pause)" = "pause 0" ] || fail "engine_pause"
  sleep 0.3
  [ "$(probe_cmd play)" = "play 0" ] || fail "engine_play"
  sleep 0.5
done
# The growth: at once where the sanitizer slows the rendering enough,
# else after the stall.
kill -STOP "$probe_pid"; sleep 0.15; kill -CONT "$probe_pid"
grown() { grep -q '^audio output: after underruns the device buffer grew to ' "$tmp/probe.err"; }
wait_until 30 grown || fail "no growth: $(cat "$tmp/probe.err")"
[ "$(probe_cmd pause)" = "pause 0" ] || fail "engine_pause"
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play"
sleep 1
pactl unload-module module-null-sink || fail "cannot unload the sink"
lost() { grep -q '^音频输出错误: ' "$tmp/probe.err"; }
wait_until 30 lost || fail "no error line after the sink went away: $(cat "$tmp/probe.err")"
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play after the loss"
probe_quit
if grep -q 'ThreadSanitizer' "$tmp/probe.err"; then fail "$(cat "$tmp/probe.err")"; fi
echo "$(grep -E '^(audio|音频)' "$tmp/probe.err")"
echo "PASS"
