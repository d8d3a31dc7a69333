#!/usr/bin/env bash
# The editor vanishes in the middle of a press: the stand-in serves a level with 300-vertex surfaces,
# ADJOIN starts the long search, and the stand-in's Wine process is killed. Quorvil shows exactly
# one error report (a box with the stop icon) for the press, REFRESH then gives an error report
# too instead of hanging, and the window still closes cleanly.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

quorvil_start_long_press
calls="$(standin_call_count)"
kill -KILL "$STANDIN_PID"
wait "$STANDIN_PID" 2>/dev/null || true
e2e_log "killed the stand-in after $calls calls"

# The press ends in one error report.
e2e_step wait-box Quorvil 30000
e2e_expect "the press's error report has the stop icon" present "$(e2e_field "$E2E_OUT" icon)"
[ -n "$(e2e_field "$E2E_OUT" text)" ] || e2e_fail "the press's error report has no text"
e2e_screenshot vanish_error
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
# A round trip through the window (its caption read by a message it answers), then no second box; a
# box the press showed later still is counted at the end, among those the watch saw.
e2e_expect "ADJOIN caption after the failed press" ADJOIN "$(quorvil_text AdjoinButton)"
e2e_step no-box Quorvil

# REFRESH asks the vanished editor: another error report, not a hang.
e2e_step post-click RefreshButton
e2e_step wait-box Quorvil 30000
e2e_expect "REFRESH's error report has the stop icon" present "$(e2e_field "$E2E_OUT" icon)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000

quorvil_close
e2e_expect "message boxes Quorvil showed (one per press)" 2 \
  "$(grep -c '^shown: #32770 "Quorvil"$' "$QUORVIL_WATCH")"
e2e_finish
