#!/usr/bin/env bash
# Prints, for each test that failed in the last ctest run of a build folder, the cases that
# failed by name and their output, so that the causes stand at the end of a long log.
#
#   tools/failed-tests.sh BUILD_DIR
#
# A CTest test runs a whole suite of GoogleTest cases: each failed case is named with the output
# between its start and its end; a case the process died in is named as crashed with the output
# from its start to the end (the sanitizer's or the crash handler's report); what the process
# printed after its last case (a leak report at exit) is shown too. A test that is no GoogleTest
# program (the real-window runs) shows the last 25 lines of its output.
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
echo "==== Output of the failed tests ===="
awk '
  function show_tail(from, count,   i) {
    for (i = (end - count > from ? end - count : from); i < end; i++) print lines[i]
  }
  function report(   i, j, start, line, open, last_end, any) {
    any = 0
    open = ""
    last_end = -1
    for (end = 0; end < n && lines[end] !~ /^<end of output>$/; end++) {}
    for (i = 0; i < end; i++) {
      line = lines[i]
      if (line ~ /^\[ RUN      \] /) {
        open = substr(line, 14)
        start = i
      } else if (open != "" && line ~ /^\[  FAILED  \] /) {
        print "-- failed: " open
        for (j = start; j <= i; j++) print lines[j]
        open = ""
        last_end = i
        any = 1
      } else if (open != "" && line ~ /^\[  (     OK|SKIPPED) \] /) {
        open = ""
        last_end = i
      }
    }
    if (open != "") {
      print "-- crashed in: " open
      show_tail(start, 60)
      return
    }
    if (last_end < 0) {
      show_tail(0, 25)
      return
    }
    # After the last case: the summary, then whatever the process reported at its end.
    for (i = last_end + 1; i < end && lines[i] !~ /^\[  PASSED  \] |^ *[0-9]+ FAILED TESTS?$/; i++) {}
    for (i++; i < end; i++) {
      if (lines[i] ~ /^\[  FAILED  \] / || lines[i] ~ /^ *[0-9]+ FAILED TESTS?$/) continue
      if (!any) { print "-- after its last case:"; any = 1 }
      print lines[i]
    }
  }
  /^[0-9]+\/[0-9]+ Testing: / { n = 0; name = substr($0, index($0, ": ") + 2); passed = 0 }
  { lines[n++] = $0 }
  /^Test Passed\./ { passed = 1 }
  /^"[^"]*" end time:/ {
    if (!passed && n > 0) {
      print "---- " name
      report()
    }
    n = 0
  }
' "$log"
