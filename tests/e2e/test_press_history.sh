#!/usr/bin/env bash
# The presses the search report keeps, under Wine against the stand-in out of process.
#  - On the demo: a press that joins, DONE turned back into ADJOIN (not a press), then two presses that
#    end at "STAY SURFACE IS ALREADY ADJOINED". The report's dialog shows the last press first, headed
#    "Press 3 of 3, HH:MM:SS, by the ADJOIN button", Later greyed; Earlier twice reaches the first
#    press (the join), Earlier greyed there; Alt+L typed in the dialog steps to the second; Copy puts
#    the text of the press shown on the clipboard, its heading first.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
[ -f "$E2E_BUILD/quorvil-menu-hook.dll" ] || { e2e_log "missing quorvil-menu-hook.dll: build the win64 preset"; exit 2; }
e2e_boot

dialog="Quorvil search report"
# $1 the heading's start; $2 Earlier's state and $3 Later's; it checks the whole heading too.
expect_press() {
  e2e_step report-heading "$1" 10000
  local heading
  heading="$(e2e_field "$E2E_OUT" heading)"
  if [[ "$heading" =~ ^$1[0-2][0-9]:[0-5][0-9]:[0-5][0-9],\ by\ the\ ADJOIN\ button$ ]]; then
    e2e_log "ok: the heading '$heading'"
  else
    e2e_fail "the heading '$heading' is not '$1HH:MM:SS, by the ADJOIN button'"
  fi
  e2e_expect "Earlier at '$1'" "&Earlier, $2" "$(e2e_field "$E2E_OUT" earlier)"
  e2e_expect "Later at '$1'" "&Later, $3" "$(e2e_field "$E2E_OUT" later)"
}

standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/demo.log"
quorvil_start "$E2E_TMP/watch.log"
e2e_step wait-text MoveBox "1 4" 10000
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton ADJOIN 5000
for press in 2 3; do
  e2e_step post-mouseup AdjoinButton left
  e2e_step wait-box Quorvil 30000
  e2e_expect "press $press's message" "STAY SURFACE IS ALREADY ADJOINED" "$(e2e_field "$E2E_OUT" text)"
  e2e_step click-ok Quorvil
  e2e_step wait-gone Quorvil 5000
done

e2e_step post-search-report
expect_press "Press 3 of 3, " enabled greyed
e2e_step post-button "$dialog" 102
expect_press "Press 2 of 3, " enabled enabled
e2e_step post-button "$dialog" 102
expect_press "Press 1 of 3, " greyed enabled
e2e_step read-report 10000
if printf '%s\n' "$(sed -n '/^text:$/,$p' <<<"$E2E_OUT")" | grep -F -- "vertex" >/dev/null; then
  e2e_log "ok: the first press is the join, with the editor's vertex numbers"
else
  e2e_fail "the first press shown is not the join"
fi
e2e_screenshot press_history_first
# Typed as a user types it, after a click into the text.
read -r origin _ <<<"$(e2e_field "$E2E_OUT" rect)"
xdotool mousemove "$((${origin%,*} + 60))" "$((${origin#*,} + 60))" click 1 key --clearmodifiers alt+l
expect_press "Press 2 of 3, " enabled enabled
e2e_step report-copy
e2e_expect "Copy of the press shown" "the dialog's text" "$(e2e_field "$E2E_OUT" clipboard)"
e2e_step post-key-window "$dialog" escape
e2e_step wait-gone "$dialog" 5000

quorvil_close
standin_close
e2e_finish
