#!/usr/bin/env bash
# A watch that runs out says so first: test_selection.sh run with QUORVIL_WATCH_MS=2000, a limit its
# section outlasts, fails, and its first FAIL line is the watch's ("the watch ended quorvil.exe after
# 2000 ms"), before the checks that then find no Quorvil. The suite runs on a prefix and display of
# its own, its screenshots and kept errors in this test's folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
for f in quorvil.exe quorvil-driver.exe standin-editor.exe; do
  [ -f "$E2E_BUILD/$f" ] || { e2e_log "missing $E2E_BUILD/$f: build the win64 preset first"; exit 2; }
done
E2E_TMP="$(mktemp -d /tmp/quorvil-e2e.XXXXXX)"
trap 'rm -rf "$E2E_TMP"' EXIT

suite=test_selection
status=0
# Its waits for a state keep the limits the suite writes (what a quiet run needs): after the watch, the
# states they wait for never come, and the far limit would only make each of them last.
QUORVIL_WATCH_MS=2000 QUORVIL_E2E_WAIT_MS=1 QUORVIL_E2E_ARTIFACTS="$E2E_TMP/artifacts" \
  bash "$E2E_ROOT/tests/e2e/$suite.sh" >"$E2E_TMP/suite.log" 2>&1 </dev/null || status=$?
sed 's/^/    | /' "$E2E_TMP/suite.log" >&2
e2e_expect "status of $suite.sh with a 2 s watch" 1 "$status"
first="$(grep -m 1 -F 'FAIL' "$E2E_TMP/suite.log" | sed 's/^\[[^]]*\] //')"
e2e_expect "its first FAIL line" "FAIL: the watch ended quorvil.exe after 2000 ms" "$first"
e2e_expect "times it says so" 1 "$(grep -c -F 'FAIL: the watch ended quorvil.exe' "$E2E_TMP/suite.log")"
e2e_finish
