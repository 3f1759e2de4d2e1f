#!/usr/bin/env bash
# Installs every Debian package the runner, its tools, tests and benchmarks need.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev
  # window, input, audio device, timing
  libsdl2-dev
  # drawing: OpenGL through libepoxy, offscreen EGL on Mesa for headless runs
  libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri mesa-utils-bin
  xvfb xauth libx11-dev
  # matrices, images, fonts, compressed blocks
  libglm-dev libstb-dev libgif-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  zlib1g-dev
  # sound
  libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont
  # videos of splash screens
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  # tool windows, external calls, multiplayer
  libimgui-dev libffi-dev libenet-dev
  # project files of the game builder
  nlohmann-json3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev lua5.4
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
