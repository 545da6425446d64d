#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the asset tools, the fuzz targets and the
# benchmarks (a window manager for the start-up on a desktop) need, when missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config clang-format ccache clang libclang-rt-dev
  libsdl2-dev libepoxy-dev libopenal-dev libsndfile1-dev libstb-dev libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev liblua5.4-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libfreetype-dev fonts-dejavu-core xvfb xauth lld
  xdotool x11-apps x11-utils matchbox-window-manager)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq "${missing[@]}"
