#!/usr/bin/env bash
# Steps and frames side by side: the instance scene (N instances moving in their step
# event, nothing drawn) and the sprite scene (N 32 x 32 sprites drawn every frame), each
# run by hearth and by its LÖVE twin, and the sprite scene also by the floor program (the
# least a program can do to draw those quads). All run unpaced at 640 x 480 on a real X
# display (Xvfb, started here when DISPLAY is unset), so that every frame is shown: a GL
# driver may skip drawing a frame that no one ever sees and a later clear covers, and
# frame rates would look about twice what they are. The floor also finishes each frame.
#
# Each program runs ROUNDS times, interleaved (every round runs them all, in an order
# that turns from round to round), and the medians are compared. Installs Debian's
# `love` and `xvfb` when they are missing. Use an optimised build:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build-rel hearth
#   bench/frame_bench.sh build-rel/hearth
# INSTANCES and SPRITES list the sizes of each scene; an empty list leaves the scene out:
#   SPRITES=20000 INSTANCES= bench/frame_bench.sh build-rel/hearth
# A second hearth executable (another build, say before a change, in a folder of its own
# and named hearth) runs in the same rounds as "other", in both scenes:
#   bench/frame_bench.sh build-rel/hearth /tmp/before/hearth
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hearth="$(realpath "${1:-build-rel/hearth}")"
other="${2:+$(realpath "$2")}"
counts_instances="${INSTANCES-1000 10000 50000}"
counts_sprites="${SPRITES-20000}"
rounds="${ROUNDS:-5}"
export BENCH_WARMUP="${WARMUP:-30}" BENCH_FRAMES="${FRAMES:-200}"
export SDL_AUDIODRIVER=dummy

install_missing() {  # command package
  command -v "$1" > /dev/null && return
  echo "installing $2 (Debian package)" >&2
  if [[ $(id -u) -eq 0 ]]; then apt-get install -y "$2" > /dev/null; else sudo apt-get install -y "$2" > /dev/null; fi
}
install_missing love love
[[ -n "${DISPLAY:-}" ]] || install_missing Xvfb xvfb

work="$(mktemp -d)"
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
  # The first free display number from :90 on; Xvfb writes it to the file given by -displayfd.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$work/display")"
fi
export SDL_VIDEODRIVER=x11

cc -O2 -o "$work/floor" "$here/floor/floor.c" $(pkg-config --cflags --libs sdl2 epoxy)

# Runs a program and prints its ms_per_frame; its renderer line, when it prints one, and
# the GL driver it loaded go to $work/renderer with the program's name.
per_frame() {  # name command...
  local name="$1" out
  shift
  out="$(LIBGL_DEBUG=verbose "$@" 2> "$work/stderr")" || { cat "$work/stderr" >&2; return 1; }
  grep '^renderer' <<< "$out" | sed "s/^/$name: /" >> "$work/renderer" || true
  sed -n "s/.*dlopen(\(.*\)).*/$name: GL driver \1/p" "$work/stderr" >> "$work/renderer" || true
  grep '^ms_per_frame' <<< "$out" | tail -1 | awk '{ print $2 }'
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Runs the named programs ROUNDS times interleaved at size $n and sets med[name] to each
# median; every run's figure goes to $work/runs, to show the spread. The programs are the
# functions run_NAME.
declare -A med
interleaved() {  # names...
  local names=("$@") k=${#@} r i name
  declare -A all
  for ((r = 0; r < rounds; ++r)); do
    for ((i = 0; i < k; ++i)); do
      name=${names[$(((i + r) % k))]}
      all[$name]+="$("run_$name") "
    done
  done
  for name in "${names[@]}"; do
    med[$name]=$(median <<< "${all[$name]}")
    echo "$name N=$n: $(tr ' ' '\n' <<< "${all[$name]}" | grep . | sort -g | tr '\n' ' ')" >> "$work/runs"
  done
}
run_hearth_instances() { BENCH_N=$n per_frame hearth "$hearth" --no-pace "$here/instances/hearth"; }
run_other_instances() { BENCH_N=$n per_frame other "$other" --no-pace "$here/instances/hearth"; }
run_love_instances() { BENCH_N=$n per_frame love love "$here/instances/love"; }
run_hearth_sprites() { BENCH_N=$n per_frame hearth "$hearth" --no-pace "$here/sprites/hearth"; }
run_other_sprites() { BENCH_N=$n per_frame other "$other" --no-pace "$here/sprites/hearth"; }
run_love_sprites() { BENCH_N=$n per_frame love love "$here/sprites/love"; }
run_floor_sprites() { BENCH_N=$n per_frame floor "$work/floor"; }

echo "medians of $rounds interleaved rounds, $BENCH_FRAMES frames each after $BENCH_WARMUP, display $DISPLAY"
if [[ -n "${counts_instances// /}" ]]; then
  echo
  echo "instance scene: ms per step (nothing drawn, every frame shown)"
  if [[ -n "$other" ]]; then
    printf "%8s %10s %10s %10s %12s %12s %12s\n" N hearth other love hearth/love other/love hearth/other
  else
    printf "%8s %10s %10s %12s\n" N hearth love hearth/love
  fi
  declare -A ih il io
  for n in $counts_instances; do
    if [[ -n "$other" ]]; then
      interleaved hearth_instances other_instances love_instances
      io[$n]=${med[other_instances]}
    else
      interleaved hearth_instances love_instances
    fi
    ih[$n]=${med[hearth_instances]}
    il[$n]=${med[love_instances]}
    if [[ -n "$other" ]]; then
      printf "%8s %10s %10s %10s %12s %12s %12s\n" "$n" "${ih[$n]}" "${io[$n]}" "${il[$n]}" \
        "$(ratio "${ih[$n]}" "${il[$n]}")" "$(ratio "${io[$n]}" "${il[$n]}")" "$(ratio "${ih[$n]}" "${io[$n]}")"
    else
      printf "%8s %10s %10s %12s\n" "$n" "${ih[$n]}" "${il[$n]}" "$(ratio "${ih[$n]}" "${il[$n]}")"
    fi
  done
  set -- $counts_instances
  if [[ $# -ge 2 ]]; then
    first=$1
    last=${!#}
    more() { awk -v a="$1" -v b="$2" -v n=$((last - first)) 'BEGIN { printf "%.4f", (a - b) * 1000 / n }'; }
    dh=$(more "${ih[$last]}" "${ih[$first]}")
    dl=$(more "${il[$last]}" "${il[$first]}")
    echo "cost of 1,000 more instances: hearth ${dh} ms, love ${dl} ms, ratio $(ratio "$dh" "$dl")"
    if [[ -n "$other" ]]; then
      do_=$(more "${io[$last]}" "${io[$first]}")
      echo "                              other ${do_} ms, ratio to love $(ratio "$do_" "$dl"), hearth/other $(ratio "$dh" "$do_")"
    fi
  fi
fi

if [[ -n "${counts_sprites// /}" ]]; then
  echo
  echo "sprite scene: ms per frame (32 x 32 sprites, every frame shown)"
  echo "(frame-rate ratios: hearth/floor is the floor's time over hearth's, 1.00 means as fast as the floor)"
  programs=(hearth love floor)
  [[ -n "$other" ]] && programs+=(other)
  for p in "${programs[@]}"; do printf "%10s " "$p"; done | sed 's/^/       N /'
  for p in "${programs[@]}"; do [[ $p == love || $p == floor ]] || printf "%12s %12s " "$p/floor" "$p/love"; done
  echo
  for n in $counts_sprites; do
    interleaved "${programs[@]/%/_sprites}"
    printf "%8s " "$n"
    for p in "${programs[@]}"; do printf "%10s " "${med[${p}_sprites]}"; done
    for p in "${programs[@]}"; do
      [[ $p == love || $p == floor ]] && continue
      printf "%12s %12s " "$(ratio "${med[floor_sprites]}" "${med[${p}_sprites]}")" \
        "$(ratio "${med[love_sprites]}" "${med[${p}_sprites]}")"
    done
    echo
  done
fi
echo
echo "every run, ms per frame (lowest first):"
cat "$work/runs"
echo
[[ -n "$other" ]] && echo "other: $other"
sort -u "$work/renderer"
