#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (build-fuzz: clang, ASan + UBSan) and runs them.
#
#   tools/fuzz.sh [--time SECONDS] [--runs N] [--jobs N] [--corpus DIR] [--fresh] [--build DIR]
#                 [TARGET ...]
#
#   --time    seconds each target runs (default 600)
#   --runs    executions after which a target stops before its time is up (default: no limit)
#   --jobs    targets run at once (default 1)
#   --corpus  where each target's corpus grows, one folder per target, kept between runs
#             (default ~/.cache/orvalon-fuzz; never inside the repository)
#   --fresh   empty the corpus first: start again from the seeds only (CI)
#   --build   take the targets of this build, configured with -DOV_FUZZ=ON by whoever made it
#             (CI's sanitizer build, which has the tests too), instead of configuring build-fuzz
#   TARGET    names without "fuzz_" (config_blocks, texture, ...); default all
#
# Each target starts from its seeds (fuzz/AREA/NAME.seeds: files and folders of tests/data,
# game/ and the built game folder; and what the fuzz build made in fuzz/made-seeds/NAME) with
# its dictionary (NAME.dict). A crash, sanitizer report, leak, timeout (10 s for one input) or
# memory blow-up (2 GB) fails the run; the input is kept as CORPUS/findings/NAME-*. The end
# prints executions and coverage per target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

time_per_target=600
runs=-1
jobs=1
corpus=${HOME:-/tmp}/.cache/orvalon-fuzz
fresh=0
given_build=
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) time_per_target=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --corpus) corpus=$2; shift 2 ;;
    --fresh) fresh=1; shift ;;
    --build) given_build=$2; shift 2 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
case "$(realpath -m "$corpus")/" in
  "$root"/build*) ;;  # build folders are not part of the repository
  "$root"/*) echo "fuzz.sh: keep the corpus outside the repository" >&2; exit 1 ;;
esac

if [ -n "$given_build" ]; then
  build=$given_build
  grep -q '^OV_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null ||
    { echo "fuzz.sh: $build is no build configured with -DOV_FUZZ=ON" >&2; exit 1; }
else
  build=${OV_FUZZ_BUILD_DIR:-build-fuzz}
  # A unity build (several sources compiled as one), which halves building it from scratch.
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOV_FUZZ=ON -DOV_BUILD_TESTS=OFF -DOV_BUILD_GAME=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
fi
cmake --build "$build" -j"${OV_BUILD_JOBS:-4}"

if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*/*.dict; do targets+=("$(basename "$f" .dict)"); done
fi
[ "$fresh" = 1 ] && rm -rf "$corpus"
mkdir -p "$corpus/findings" "$corpus/logs"

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null OV_NO_DIALOGS=1
# intercept_tls_get_addr=0: see .ci/run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local name=$1
  local source
  source=$(ls fuzz/*/"$name".dict 2>/dev/null | head -1)
  [ -n "$source" ] || { echo "fuzz.sh: no target $name" >&2; return 1; }
  local base=${source%.dict}
  # The targets that play the shipped game are made only where the game folder is (a
  # configuration with the game and its tests, as CI's).
  if [ ! -x "$build/fuzz/fuzz_$name" ] && [ ! -d "$build/game" ]; then
    echo "skip $name: not made in $build (it needs the game folder: configure with the tests)"
    return 0
  fi
  local seeds="$build/seeds/$name"
  rm -rf "$seeds" && mkdir -p "$seeds" "$corpus/$name"
  # The entries of NAME.seeds, and the seeds the fuzz build made (fuzz/made-seeds/NAME): their
  # files under 1 MB, copied with their paths (libFuzzer reads the seed folder's subfolders), so
  # that equal names do not collide; one cp for many files. The paths are made absolute first: a
  # relative one leading up (a build folder given as ../build) would copy out of the seed folder.
  { [ -f "$base.seeds" ] && cat "$base.seeds"; echo "$build/fuzz/made-seeds/$name"; } |
    while read -r entry; do
      [ -n "$entry" ] && [ -e "$entry" ] || continue
      find "$(realpath "$entry")" -type f -size -1048576c -exec cp --parents -t "$seeds" {} +
    done
  local status=0
  "$build/fuzz/fuzz_$name" "$corpus/$name" "$seeds" -dict="$base.dict" \
    -max_total_time="$time_per_target" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$corpus/findings/$name-" \
    >"$corpus/logs/$name.log" 2>&1 || status=$?
  local execs cov
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$corpus/logs/$name.log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$corpus/logs/$name.log" | tail -1 | grep -o '[0-9]*' || true)
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name (exit $status): see $corpus/logs/$name.log"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$corpus/logs/$name.log" | head -5
    return 1
  fi
  printf 'ok   %-24s %10s executions  coverage %s\n' "$name" "${execs:-?}" "${cov:-?}"
}
export -f run_one
export build corpus time_per_target runs

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
