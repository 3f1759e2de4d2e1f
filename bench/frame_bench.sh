#!/usr/bin/env bash
# Steps and frames side by side: the instance scene (N instances moving in their step
# event, nothing drawn) and the sprite scene (N 32 x 32 sprites drawn every frame), each
# run by hearth and by its LÖVE twin, and the sprite scene also by the floor program (the
# least a program can do to draw those quads). All run on SDL's offscreen driver at
# 640 x 480, unpaced, every frame shown. Installs Debian's `love` when it is missing.
# Use an optimised build:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build-rel hearth
#   bench/frame_bench.sh build-rel/hearth
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hearth="$(realpath "${1:-build-rel/hearth}")"
counts_instances="${INSTANCES:-1000 10000 50000}"
counts_sprites="${SPRITES:-20000}"
export BENCH_WARMUP="${WARMUP:-30}" BENCH_FRAMES="${FRAMES:-200}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

if ! command -v love > /dev/null; then
  echo "installing love (Debian package)" >&2
  if [[ $(id -u) -eq 0 ]]; then apt-get install -y love > /dev/null; else sudo apt-get install -y love > /dev/null; fi
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/floor" "$here/floor/floor.c" $(pkg-config --cflags --libs sdl2 epoxy)

# Runs a program and prints its ms_per_frame; the renderer line, when any, goes to
# $work/renderer.
per_frame() {
  local out
  out="$("$@" 2> "$work/stderr")" || { cat "$work/stderr" >&2; return 1; }
  grep '^renderer' <<< "$out" >> "$work/renderer" || true
  grep '^ms_per_frame' <<< "$out" | tail -1 | awk '{ print $2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "instance scene: ms per step (nothing drawn, every frame shown)"
printf "%8s %10s %10s %8s\n" N hearth love hearth/love
declare -A ih il
for n in $counts_instances; do
  ih[$n]=$(BENCH_N=$n per_frame "$hearth" --no-pace "$here/instances/hearth")
  il[$n]=$(BENCH_N=$n per_frame love "$here/instances/love")
  printf "%8s %10s %10s %8s\n" "$n" "${ih[$n]}" "${il[$n]}" "$(ratio "${ih[$n]}" "${il[$n]}")"
done
set -- $counts_instances
if [[ $# -ge 2 ]]; then
  first=$1; last=${!#}
  dh=$(awk -v a="${ih[$last]}" -v b="${ih[$first]}" -v n=$((last - first)) 'BEGIN { printf "%.4f", (a - b) * 1000 / n }')
  dl=$(awk -v a="${il[$last]}" -v b="${il[$first]}" -v n=$((last - first)) 'BEGIN { printf "%.4f", (a - b) * 1000 / n }')
  echo "cost of 1,000 more instances: hearth ${dh} ms, love ${dl} ms, ratio $(ratio "$dh" "$dl")"
fi

echo
echo "sprite scene: ms per frame (32 x 32 sprites, every frame shown)"
printf "%8s %10s %10s %10s %12s %12s\n" N hearth love floor floor/hearth love/hearth
for n in $counts_sprites; do
  sh=$(BENCH_N=$n per_frame "$hearth" --no-pace "$here/sprites/hearth")
  sl=$(BENCH_N=$n per_frame love "$here/sprites/love")
  sf=$(BENCH_N=$n per_frame "$work/floor")
  printf "%8s %10s %10s %10s %12s %12s\n" "$n" "$sh" "$sl" "$sf" "$(ratio "$sf" "$sh")" "$(ratio "$sl" "$sh")"
done
echo
sort -u "$work/renderer"
