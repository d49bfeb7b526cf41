#!/bin/sh
# Fails unless the library's dynamic symbol table defines exactly the sixteen
# interface functions.
set -eu
lib="$1"
expected="engine_export_graph
engine_generate_random
engine_get_level
engine_get_waveform
engine_init
engine_load_graph_json
engine_mutate
engine_pause
engine_play
engine_render
engine_render_flac
engine_reset
engine_set_global_param
engine_set_param
free_bytes
free_string"
actual="$(nm -D --defined-only "$lib" | awk '{print $NF}' | LC_ALL=C sort)"
if [ "$actual" != "$expected" ]; then
  echo "unexpected dynamic symbols in $lib:" >&2
  echo "$actual" | diff -u - /dev/fd/3 3<<EOF >&2 || true
$expected
EOF
  exit 1
fi
# Every function is a text symbol with C linkage.
count="$(nm -D --defined-only "$lib" | awk '$2 == "T"' | wc -l)"
[ "$count" -eq 16 ] || { echo "expected 16 text symbols, found $count" >&2; exit 1; }
echo "16 symbols, nothing else"
