#!/usr/bin/env bash
# The selection against the stand-in out of process: SWAP exchanges the boxes and the letters, REFRESH
# reads the editor's selection again, CLEAR empties every multiselection of the editor (its state
# file shows it), and REFRESH with nothing multiselected says so in a box.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/calls.log"
quorvil_start "$E2E_TMP/watch.log"
e2e_step wait-text MoveBox "1 4" 10000

# Boxes and letters before and after SWAP, read from outside.
shown() { printf '%s|%s|%s|%s' "$(quorvil_text StayBox)" "$(quorvil_text MoveBox)" "$(quorvil_text StaySelText)" "$(quorvil_text MoveSelText)"; }
e2e_expect "boxes and letters at the start" "0 5|1 4|C|M" "$(shown)"
e2e_step post-click SwapButton
e2e_step wait-text StayBox "1 4" 5000
e2e_expect "boxes and letters after SWAP" "1 4|0 5|M|C" "$(shown)"
e2e_step post-click SwapButton
e2e_step wait-text StayBox "0 5" 5000
e2e_expect "boxes and letters after a second SWAP" "0 5|1 4|C|M" "$(shown)"

# REFRESH reads the editor again: after a SWAP it puts the current surface back in StayBox.
e2e_step post-click SwapButton
e2e_step wait-text StayBox "1 4" 5000
calls_before="$(standin_calls | wc -l)"
e2e_step post-click RefreshButton
e2e_step wait-text StayBox "0 5" 5000
# The letters are SWAP's alone: REFRESH leaves them as SWAP left them.
e2e_expect "boxes and letters after REFRESH" "0 5|1 4|M|C" "$(shown)"
e2e_expect "the calls of REFRESH" "app.MapMode=1
app.NMultiSelected(1)
app.GetCurSF(&1, &4)
app.GetSelectedSF(0, &0, &5)" "$(standin_calls | tail -n +"$((calls_before + 1))")"

# CLEAR empties every multiselection of the stand-in.
e2e_expect "stand-in's surface multiselection before CLEAR" '[[1,4]]' "$(standin_state .multiselected)"
e2e_step post-click ClearButton
standin_wait_call 'ClearMultiselection(6)' 50
standin_wait_state '[.multiselections[] | length] | add' 50 0
e2e_expect "the calls of CLEAR" "$(seq 0 6 | sed 's/.*/app.ClearMultiselection(&)/')" \
  "$(standin_calls | grep ClearMultiselection)"
e2e_step no-box Quorvil

# REFRESH with nothing multiselected: the box, read from outside; the boxes keep what they showed.
e2e_step post-click RefreshButton
e2e_step wait-box Quorvil 5000
e2e_expect "REFRESH box text" "MULTISELECT A SURFACE TO MOVE AND REFRESH" "$(e2e_field "$E2E_OUT" text)"
e2e_expect "REFRESH box icon" none "$(e2e_field "$E2E_OUT" icon)"
e2e_screenshot selection_refresh_box
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
e2e_expect "boxes and letters after the refused REFRESH" "0 5|1 4|M|C" "$(shown)"
e2e_expect "the last call of the refused REFRESH" "app.NMultiSelected(1)" "$(standin_calls | tail -n 1)"

quorvil_close
standin_close
e2e_finish
