#!/usr/bin/env bash
# No sound server at all: engine_init reports the failed start with 1, and
# everything but live output keeps working.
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
echo "PASS"
