#!/usr/bin/env bash
# Times start-ups: runs each command RUNS times (default 7) and prints the least and the median
# wall time in seconds of each. Several commands, separated by "--", take turns run by run, so
# that they are measured side by side under the same load. The intro waits a second before it
# plays, so start-ups are timed without it (--no-intro).
#   tools/startup-time.sh build/app/orvalon --data build/game --no-intro --headless --frames 1
#   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null tools/startup-time.sh \
#     build/bench/platform/first_present_floor -- \
#     build/app/orvalon --data build/game --no-intro --nosound --exit-after-frames 1 -- \
#     build/app/orvalon --data build/game --no-intro --headless --frames 1
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: startup-time.sh COMMAND [ARGS...] [-- COMMAND [ARGS...]]..." >&2; exit 1; }
runs=${RUNS:-7}
args=("$@")
# Each command as its first index and length in args.
firsts=()
lengths=()
first=0
for ((i = 0; i <= ${#args[@]}; i++)); do
  if [ $i -eq ${#args[@]} ] || [ "${args[i]}" = "--" ]; then
    [ $i -gt $first ] || { echo "startup-time.sh: empty command" >&2; exit 1; }
    firsts+=("$first")
    lengths+=($((i - first)))
    first=$((i + 1))
  fi
done
declare -a times
for ((r = 0; r < runs; r++)); do
  for c in "${!firsts[@]}"; do
    start=$(date +%s%N)
    "${args[@]:${firsts[c]}:${lengths[c]}}" >/dev/null 2>&1
    end=$(date +%s%N)
    times[c]="${times[c]:-} $(((end - start) / 1000))"
  done
done
for c in "${!firsts[@]}"; do
  mapfile -t sorted < <(printf '%s\n' ${times[c]} | sort -n)
  awk -v least="${sorted[0]}" -v median="${sorted[$((runs / 2))]}" -v runs="$runs" \
    -v cmd="${args[*]:${firsts[c]}:${lengths[c]}}" \
    'BEGIN { printf "least %.3f s, median %.3f s over %d runs: %s\n", least / 1e6, median / 1e6, runs, cmd }'
done
