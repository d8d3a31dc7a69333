#!/usr/bin/env bash
# ADJOIN against the stand-in out of process. On the demo level REFRESH then a left-button release
# on ADJOIN joins the two surfaces: the caption says "DONE", the stand-in's state shows the adjoin
# and the moved vertices, and Quorvil holds five objects (application, two sectors, two surfaces);
# the next release turns the caption back to "ADJOIN" without a call. On a fresh start Space on the
# focused ADJOIN calls nothing and a right-button release adjoins. Surfaces with different vertex
# counts are refused with the two-line message and left alone.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

adjoined_query='[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]'

# --- demo: REFRESH, then a left-button release on ADJOIN
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/left.log"
quorvil_start "$E2E_TMP/watch-left.log"
e2e_step wait-text MoveBox "1 4" 10000
e2e_expect "demo surfaces adjoined before the press" '[null,null]' "$(standin_state "$adjoined_query")"
calls="$(standin_call_count)"
e2e_step post-click RefreshButton
standin_wait_count "$((calls + 4))" 50
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
e2e_expect "ADJOIN caption after the left-button press" DONE "$(quorvil_text AdjoinButton)"
standin_wait_state "$adjoined_query" 50 '[[1,4],[0,5]]'
# Sector 1's surface 4 (vertices 0 3 4 7) was moved onto sector 0's surface 5 at x = 1.
e2e_expect "x of the moved surface's vertices" '[1]' "$(standin_state '[.sectors[1].vertices[0,3,4,7][0]] | unique')"
e2e_expect "the editor's adjoin command (its A key) was sent with the stay surface current" "app.SetCurSF(&0, &5)
app.SendKey(0, 65)" "$(standin_calls | grep -A1 SetCurSF | tail -n 2)"
e2e_expect "references held after the adjoin (application, two sectors, two surfaces)" 5 "$(standin_settled_refs)"
e2e_step no-box Quorvil
e2e_screenshot adjoin_done

calls="$(standin_call_count)"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton ADJOIN 5000
standin_wait_still
e2e_expect "calls made by the press after DONE" 0 "$(($(standin_call_count) - calls))"
quorvil_close
standin_close

# --- a fresh start: Space on the focused ADJOIN runs nothing, a right-button release adjoins
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/right.log"
quorvil_start "$E2E_TMP/watch-right.log"
e2e_step wait-text MoveBox "1 4" 10000
calls="$(standin_call_count)"
e2e_step post-key AdjoinButton space
e2e_step get-focus
e2e_expect "focus after Space on ADJOIN" AdjoinButton "$(e2e_field "$E2E_OUT" focus)"
standin_wait_still
e2e_expect "calls made by Space on ADJOIN" 0 "$(($(standin_call_count) - calls))"
e2e_expect "ADJOIN caption after Space" ADJOIN "$(quorvil_text AdjoinButton)"
e2e_step no-box Quorvil
e2e_step post-mouseup AdjoinButton right
e2e_step wait-text AdjoinButton DONE 30000
standin_wait_state "$adjoined_query" 50 '[[1,4],[0,5]]'
e2e_expect "references held after the right-button adjoin" 5 "$(standin_settled_refs)"
quorvil_close
standin_close

# --- different vertex counts: the message with its CR, nothing moved or joined
standin_start "$E2E_LEVELS/different-counts.json" "$E2E_TMP/counts.log"
before="$(standin_state .sectors)"
quorvil_start "$E2E_TMP/watch-counts.log"
e2e_step wait-text MoveBox "1 0" 10000
e2e_step post-mouseup AdjoinButton left
e2e_step wait-box Quorvil 20000
box="$(e2e_driver_raw wait-box Quorvil 1000)"
e2e_expect "message for different vertex counts" $'BOTH SURFACES MUST HAVE\rSAME NUMBER OF VERTICIES' \
  "$(e2e_field "$box" text)"
e2e_expect "its icon" none "$(e2e_field "$box" icon)"
e2e_screenshot adjoin_different_counts
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
e2e_expect "ADJOIN caption after the refusal" ADJOIN "$(quorvil_text AdjoinButton)"
e2e_expect "the level after the refusal" "$before" "$(standin_state .sectors)"
e2e_expect "the last calls: the two vertex counts" "surface[0,5].NVertices()
surface[1,0].NVertices()" "$(standin_calls | tail -n 2)"
quorvil_close
standin_close

e2e_finish
