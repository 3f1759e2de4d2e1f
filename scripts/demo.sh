#!/usr/bin/env bash
# Installs what is needed, builds the runner and runs the demo game: in a window when
# a display exists, headless otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEARTH_TESTS=OFF -DHEARTH_BENCH=OFF
cmake --build build -j "$(nproc)" --target hearth hearth-demo-game
mode=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then mode=(--headless); fi
exec build/hearth "${mode[@]}" build/examples/demo.game
