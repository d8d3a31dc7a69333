#!/usr/bin/env bash
# Input while a press runs starts no second handler: during a long search over 300-vertex surfaces,
# clicks on SWAP and REFRESH, another release on ADJOIN and keys reach the window while Quorvil waits
# on the editor. None of them runs inside the press: the editor sees no REFRESH and no second press,
# and SWAP has not changed the letters. (Under Wine COM's wait for the editor holds input back; the
# guard that refuses a second handler is tested in process, in tests/core/window_test.cpp.)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

quorvil_start_long_press
before="$(standin_call_count)"
e2e_step post-click 13
e2e_step post-click 12
e2e_step post-mouseup 10 right
e2e_step post-key 11 space
e2e_step post-key 13 return
# Let the posted input arrive while the search goes on.
standin_wait_count $((before + 400)) 600
during="$(standin_calls | tail -n +"$before")"

if printf '%s\n' "$during" | grep -q -E '^app\.(MapMode|NMultiSelected|ClearMultiselection|Level)'; then
  e2e_fail "a second handler called the editor inside the press"
  printf '%s\n' "$during" | grep -E '^app\.(MapMode|NMultiSelected|ClearMultiselection|Level)' | head -n 5 >&2
else
  e2e_log "ok: the $(printf '%s\n' "$during" | wc -l) calls since the input are all the search's own"
fi
e2e_expect "letter beside the surface to stay" C "$(quorvil_text 4)"
e2e_expect "letter beside the surface to move" M "$(quorvil_text 5)"
e2e_step no-box Quorvil
e2e_screenshot input_during_press
e2e_finish
