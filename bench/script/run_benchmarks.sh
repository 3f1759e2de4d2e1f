#!/usr/bin/env bash
# Runs each benchmark program with hearth --eval and its Lua 5.4 twin, best of a few
# runs each, and prints the time ratio hearth/lua. A program that is a folder is a game
# (its objects make the instances it needs) run headless. Use an optimised build:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && ninja -C build-rel hearth
#   bench/script/run_benchmarks.sh build-rel/hearth
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hearth="${1:-build-rel/hearth}"
lua="${LUA:-lua5.4}"
runs="${RUNS:-3}"
programs=(fib loops strings arrays instance grid switch with)

outfile="$(mktemp)"
trap 'rm -f "$outfile"' EXIT

best_time() {  # command... -> best wall time in seconds; the program's output is kept
  local best="" t0 t1 t
  for ((r = 0; r < runs; r++)); do
    t0=$(date +%s%N)
    "$@" > "$outfile"
    t1=$(date +%s%N)
    t=$(( t1 - t0 ))
    if [[ -z "$best" || $t -lt $best ]]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# The runner's own start (libraries, function tables) measured on an empty program, and
# a game's (its window and drawing device too) on a game that ends at once, so that the
# second ratio compares the languages alone.
empty="$(mktemp --suffix=.hsc)"
echo "x = 0" > "$empty"
t0=$(best_time "$hearth" --eval "$empty")
rm -f "$empty"
tg=$(best_time "$hearth" --headless --no-pace "$here/start")
echo "hearth start-up: ${t0}s (a game: ${tg}s)"

printf "%-10s %10s %10s %8s %14s  %s\n" program hearth_s lua_s ratio ratio_no_start results
for p in "${programs[@]}"; do
  if [[ -d "$here/programs/$p" ]]; then  # a game folder: its objects' events run the program
    th=$(best_time "$hearth" --headless --no-pace "$here/programs/$p")
    start="$tg"
  else
    th=$(best_time "$hearth" --eval "$here/programs/$p.hsc" --scripts "$here/programs/scripts")
    start="$t0"
  fi
  hout=$(tr '\n' ' ' < "$outfile")
  tl=$(best_time "$lua" "$here/programs/$p.lua")
  lout=$(tr '\n' ' ' < "$outfile")
  ratio=$(awk -v a="$th" -v b="$tl" 'BEGIN { printf "%.2f", a / b }')
  bare=$(awk -v a="$th" -v s="$start" -v b="$tl" 'BEGIN { d = a - s; if (d < 0) d = 0; printf "%.2f", d / b }')
  printf "%-10s %10s %10s %8s %14s  %s | %s\n" "$p" "$th" "$tl" "$ratio" "$bare" "$hout" "$lout"
done
