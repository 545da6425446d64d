#!/usr/bin/env bash
# Builds everything (benchmarks included, so they keep compiling) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export OV_NO_DIALOGS=1
build=${OV_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_BUILD_TESTS=ON -DOV_BUILD_BENCH=ON "$@"
SECONDS=0
cmake --build "$build"
echo "==== build: $((SECONDS / 60))m $((SECONDS % 60))s"
SECONDS=0
# Every test suite runs as one process (OV_TEST_EACH_CASE=ON: every case); a failure prints the
# failed cases by name with their output at the end. OV_SKIP_LABELS (a CTest label pattern)
# leaves the tests of those labels out.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" ${OV_SKIP_LABELS:+-LE "$OV_SKIP_LABELS"} ||
  { ./tools/failed-tests.sh "$build"; exit 1; }
echo "==== tests: $((SECONDS / 60))m $((SECONDS % 60))s"
