#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs one of them on one core.
#   fuzz/run.sh TARGET [SECONDS] [libFuzzer options...]
# New inputs go to build-fuzz/corpus/NAME, findings to build-fuzz/findings/TARGET;
# the committed seeds of fuzz/corpus/NAME and the dictionary fuzz/dict/NAME.dict are
# used when they exist (NAME: the target without "fuzz_").
# JOBS sets the build's parallelism (default 2; use 1 while another fuzzer runs).
set -euo pipefail
target=${1:?usage: fuzz/run.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-600}
shift $(($# >= 2 ? 2 : 1))
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
name=${target#fuzz_}

export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DHEARTH_FUZZ=ON -DHEARTH_TESTS=OFF -DHEARTH_BENCH=OFF
fi
ninja -C "$build" -j"${JOBS:-2}" "$target"

corpus=$build/corpus/$name
findings=$build/findings/$target
# Programs under test may write files: they run in a folder of their own.
scratch=$build/scratch/$target
mkdir -p "$corpus" "$findings" "$scratch"
args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$findings/")
[ -f "$root/fuzz/dict/$name.dict" ] && args+=(-dict="$root/fuzz/dict/$name.dict")
seeds=()
[ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
cd "$scratch"
exec "$build/fuzz/$target" "${args[@]}" "$@" "$corpus" "${seeds[@]}"
