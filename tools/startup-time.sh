#!/usr/bin/env bash
# Times the game's start-up: runs the built executable RUNS times (default 7) with the given
# arguments and prints the least and the median wall time in seconds.
#   tools/startup-time.sh build --headless --frames 1
#   SDL_VIDEODRIVER=offscreen tools/startup-time.sh build --nosound --exit-after-frames 1
set -euo pipefail
build=${1:?usage: startup-time.sh BUILD_DIR GAME_ARGS...}
shift
runs=${RUNS:-7}
times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$build/app/orvalon" --data "$build/game" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
done
mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
awk -v least="${sorted[0]}" -v median="${sorted[$((runs / 2))]}" -v runs="$runs" -v args="$*" \
  'BEGIN { printf "least %.3f s, median %.3f s over %d runs: %s\n", least / 1e6, median / 1e6, runs, args }'
