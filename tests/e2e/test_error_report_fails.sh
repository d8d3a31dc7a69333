#!/usr/bin/env bash
# When the error report itself fails, the program carries on. The window test's host is made to throw
# from its error report once the box is closed. CLEAR, with no editor linked, fails into the report;
# the report's own failure is caught in the window procedure, which reports it in a box of its own
# (whose failure it drops), instead of letting it unwind into the system. After that the window still
# runs handlers: SWAP exchanges the letters. A close asked while such a handler runs is carried out
# once it has ended, and the program ends normally.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_boot
host="$E2E_BUILD/quorvil-window-host.exe"

# Closes the box with caption "Quorvil" once it shows text $2 and the stop icon; $1: what showed it.
# (The box before it may still be on the screen for a moment.)
close_box_with() {
  if ! e2e_poll 19 0.2 box_reads "$2"; then
    e2e_fail "$1: no box reading '$2'"
    return 0
  fi
  e2e_log "ok: $1: a box reads '$2'"
  e2e_expect "$1: icon" present "$(e2e_field "$E2E_OUT" icon)"
  e2e_step click-ok Quorvil
}

box_reads() {
  e2e_step may-fail wait-box Quorvil 5000
  [ "$(e2e_field "$E2E_OUT" text)" == "$1" ]
}

# CLEAR without an editor: its error report comes, with the stop icon and a text.
clear_error() {
  e2e_step post-click ClearButton
  e2e_step wait-box Quorvil 5000
  e2e_expect "CLEAR's error report: icon" present "$(e2e_field "$E2E_OUT" icon)"
  [ -n "$(e2e_field "$E2E_OUT" text)" ] || e2e_fail "CLEAR's error report has no text"
}

QUORVIL_HOST_FAILING_REPORT=1 quorvil_start "$E2E_TMP/watch.log" "$host"
clear_error
e2e_step click-ok Quorvil
close_box_with "the failed error report" "THE ERROR REPORT FAILED"
e2e_step wait-gone Quorvil 5000
e2e_step is-enabled
e2e_expect "window enabled after the two boxes" yes "$(e2e_field "$E2E_OUT" enabled)"

# The next event runs: SWAP exchanges the letters.
stay="$(quorvil_text StaySelText)"
move="$(quorvil_text MoveSelText)"
e2e_step post-click SwapButton
e2e_step wait-text StaySelText "$move" 5000
e2e_expect "the other letter after SWAP" "$stay" "$(quorvil_text MoveSelText)"

# A close asked while CLEAR's failing report is up is carried out after it.
clear_error
e2e_step post-close
e2e_step click-ok Quorvil
close_box_with "the failed error report with a close asked" "THE ERROR REPORT FAILED"
quorvil_wait_end "after a close asked during a failing error report"
e2e_expect "boxes shown by the run" 4 "$(grep -c '^shown: #32770' "$QUORVIL_WATCH")"
e2e_finish
