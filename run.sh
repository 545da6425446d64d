#!/usr/bin/env bash
# Builds the game (Release) and starts it on the bundled demo game folder.
# Without a display it runs headless, prints the console to standard output and runs until
# interrupted (Ctrl-C). Extra arguments go to the game (e.g. --frames 100).
#   ./run.sh [--jobs N] [GAME ARGUMENTS...]
# --jobs N compiles at most N sources at once (default: one per core plus two); fewer keep the
# machine usable while it builds and need less memory.
set -euo pipefail
cd "$(dirname "$0")"
jobs=()
if [ "${1:-}" = --jobs ] || [ "${1:-}" = -j ]; then
  [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: --jobs needs a number of jobs" >&2; exit 2; }
  jobs=(-j "$2")
  shift 2
fi
./tools/install-deps.sh
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" "${jobs[@]}"
args=(--data "$build/game")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args+=(--headless)
fi
exec "$build/app/orvalon" "${args[@]}" "$@"
