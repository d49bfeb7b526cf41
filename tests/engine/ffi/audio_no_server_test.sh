#!/usr/bin/env bash
# No sound server at all: engine_init reports the failed start with 1, and
# everything but live output keeps working. Where no server answers but
# SDL2 finds a device (its disk driver here, writing what it plays to a
# file), live output plays through SDL2 as the application did before it
# spoke to sound servers itself.
set -uo pipefail
probe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/audio_common.sh"

tmp="$(mktemp -d)"
chmod 700 "$tmp"
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT
# An empty private runtime folder hides every server; no client may spawn one.
export XDG_RUNTIME_DIR="$tmp" HOME="$tmp"
unset PULSE_SERVER PULSE_RUNTIME_PATH SDL_AUDIODRIVER
printf 'autospawn = no\n' >"$tmp/client.conf"
export PULSE_CLIENTCONFIG="$tmp/client.conf"

coproc PROBE { exec "$probe" 2>"$tmp/probe.err"; }
[ "$(probe_cmd init)" = "init 1" ] || fail "engine_init without a server: $(cat "$tmp/probe.err")"
[ "$(probe_cmd init)" = "init 0" ] || fail "a later engine_init must return 0"
[ "$(probe_cmd sound)" != "sound 0" ] || fail "generation without a device"
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play without a device"
read -r word written rms <<<"$(probe_cmd render)"
[ "$word $written" = "render 96000" ] || fail "rendering without a device: $word $written"
awk -v r="$rms" 'BEGIN {exit !(r > 0.02)}' || fail "silent rendering without a device"
probe_quit
# The failed start goes only into the result; no stream ever ran to report errors.
if grep -q '音频输出错误' "$tmp/probe.err"; then fail "unexpected error line: $(cat "$tmp/probe.err")"; fi
echo "no server: init 1, the rest works"

# The server named is a socket that does not exist; SDL2 plays.
export PULSE_SERVER="unix:$tmp/no-such-socket" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sdl.raw"
coproc PROBE { exec "$probe" 2>"$tmp/probe.err"; }
[ "$(probe_cmd init)" = "init 0" ] || fail "engine_init through SDL2: $(cat "$tmp/probe.err")"
[ "$(probe_cmd sound)" != "sound 0" ] || fail "no sound"
[ "$(probe_cmd play)" = "play 0" ] || fail "engine_play"
capture="$tmp/sdl.raw"
offset="$(file_size "$capture")"
wait_until 30 audible || fail "SDL2 does not play the sound"
raised() { grep -q '^audio thread: .*; device buffer 2048 frames (42 ms)$' "$tmp/probe.err"; }
wait_until 10 raised || fail "no line about SDL2's device thread: $(cat "$tmp/probe.err")"
[ "$(probe_cmd pause)" = "pause 0" ] || fail "engine_pause"
offset="$(file_size "$capture")"
wait_until 30 silent || fail "SDL2 does not fall silent after a pause"
probe_quit
echo "no server answers: SDL2 plays ($(grep '^audio thread: ' "$tmp/probe.err"))"
echo "PASS"
