#!/usr/bin/env bash
# Prints the end of the output of each test that failed in the last ctest run of a build folder,
# so that the causes stand at the end of a long log.
#
#   tools/failed-tests.sh BUILD_DIR
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
echo "==== Output of the failed tests (last 25 lines each) ===="
awk '
  /^[0-9]+\/[0-9]+ Testing: / { n = 0; name = substr($0, index($0, ": ") + 2); passed = 0 }
  { lines[n++] = $0 }
  /^Test Passed\./ { passed = 1 }
  /^"[^"]*" end time:/ {
    if (!passed && n > 0) {
      print "---- " name
      for (i = (n > 25 ? n - 25 : 0); i < n; i++) print lines[i]
    }
    n = 0
  }
' "$log"
