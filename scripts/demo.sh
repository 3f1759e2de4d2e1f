#!/usr/bin/env bash
# Installs what is needed, builds the runner and runs the demo game: in a window when
# a display exists, headless otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEARTH_TESTS=OFF -DHEARTH_BENCH=OFF
cmake --build build -j "$(nproc)" --target hearth hearth-demo-game
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/hearth build/examples/demo.game
fi
# Without a display the demo runs headless for five seconds of game time and leaves a
# picture of its last frame.
build/hearth --headless --frames 300 --screenshot 300:build/demo-frame.png build/examples/demo.game
echo "The demo ran headless for 300 steps; its last frame is in build/demo-frame.png"
