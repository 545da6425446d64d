#!/usr/bin/env bash
# The real-window harness when its X server cannot start: an Xvfb that ends at once with a
# message, as one that lost its display to another case does. The harness tries three times,
# prints the server's log each time, and fails within a bounded time with its own message.
set -euo pipefail
harness=$1
fake=$(mktemp -d "${TMPDIR:-/tmp}/window-x-start.XXXXXX")
trap 'rm -rf "$fake"' EXIT
cat >"$fake/Xvfb" <<'STUB'
#!/bin/sh
echo "x" >>"$(dirname "$0")/starts"
echo "Fatal server error: Server is already active for display (stub $$)" >&2
exit 1
STUB
chmod +x "$fake/Xvfb"
status=0
# TMPDIR: the failed case keeps its work folder, here removed with the fake server.
output=$(PATH="$fake:$PATH" TMPDIR="$fake" timeout 120 "$harness" --screen 640x480 typing 2>&1) || status=$?
echo "$output"
fails=0
check() {
  if ! eval "$1"; then
    echo "FAILED: $2"
    fails=$((fails + 1))
  fi
}
check '[ "$status" -ne 0 ] && [ "$status" -ne 124 ]' "the harness failed by itself (exit $status)"
check '[ "$(wc -l <"$fake/starts")" -eq 3 ]' "three starts ($(wc -l <"$fake/starts" 2>/dev/null || echo 0))"
check '[ "$(grep -c "Server is already active" <<<"$output")" -eq 3 ]' "each start's log printed"
check 'grep -q "FAIL: Xvfb did not start in 3 tries" <<<"$output"' "the harness's own message"
[ "$fails" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
