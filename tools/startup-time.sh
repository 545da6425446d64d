#!/usr/bin/env bash
# Times a start-up: runs the command RUNS times (default 7) and prints the least and the median
# wall time in seconds.
#   tools/startup-time.sh build/app/orvalon --data build/game --headless --frames 1
#   SDL_VIDEODRIVER=offscreen tools/startup-time.sh build/app/orvalon --data build/game \
#     --nosound --exit-after-frames 1
#   SDL_VIDEODRIVER=offscreen tools/startup-time.sh build/bench/platform/first_present_floor
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: startup-time.sh COMMAND [ARGS...]" >&2; exit 1; }
runs=${RUNS:-7}
times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
done
mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
awk -v least="${sorted[0]}" -v median="${sorted[$((runs / 2))]}" -v runs="$runs" -v args="$*" \
  'BEGIN { printf "least %.3f s, median %.3f s over %d runs: %s\n", least / 1e6, median / 1e6, runs, args }'
