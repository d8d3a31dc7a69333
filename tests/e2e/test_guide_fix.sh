#!/usr/bin/env bash
# The guide's worked fix, under Wine against the stand-in: non-planar-surface.json (sector 0's top
# corner, vertex 6, raised to z = 1.5; sector 0's surface 5 to stay, sector 1's surface 4 to move,
# CONVEX SECTOR unticked) edited as "When no pairing joins" says, and pressed.
#  - Only vertex 7 of sector 1 raised, the corner beside the raised one: the move puts it onto the stay
#    surface anyway, so the top still bends and the press ends "CANNOT MAKE A VALID ADJOIN".
#  - The guide's fix, sector 1's top edge on the y = 1 side (vertices 6 and 7) raised by 0.5 to
#    z = 1.5: ADJOIN joins the two surfaces; so it does with vertex 6 alone raised, the one the guide
#    says flattens the top; and with sector 0's raised corner lowered back to z = 1 instead.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

adjoined_query='[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]'

# $1 what, $2 the jq edit of the level, $3 the caption or box expected: DONE, or the box's text.
press_edited() {
  local level="$E2E_TMP/$1.json"
  jq ".current = [0, 5] | .multiselected = [[1, 4]] | $2" "$E2E_LEVELS/non-planar-surface.json" >"$level"
  e2e_log "--- $1"
  standin_start "$level" "$E2E_TMP/$1.log"
  quorvil_start "$E2E_TMP/watch-$1.log"
  e2e_step wait-text MoveBox "1 4" 10000
  e2e_step post-click CSCBox
  e2e_step wait-check CSCBox unchecked 5000
  e2e_step post-mouseup AdjoinButton left
  if [ "$3" == DONE ]; then
    e2e_step wait-text AdjoinButton DONE 60000
    e2e_step no-box Quorvil
    standin_wait_state "$adjoined_query" 50 '[[1,4],[0,5]]'
    e2e_screenshot "guide_fix_$1"
  else
    e2e_step wait-box Quorvil 60000
    e2e_expect "the press's message ($1)" "$3" "$(e2e_field "$E2E_OUT" text)"
    e2e_step click-ok Quorvil
    e2e_step wait-gone Quorvil 5000
    e2e_expect "adjoins after the refused press ($1)" '[null,null]' "$(standin_state "$adjoined_query")"
  fi
  quorvil_close
  standin_close
}

press_edited vertex-7-alone '.sectors[1].vertices[7][2] = 1.5' "CANNOT MAKE A VALID ADJOIN"
press_edited the-guides-fix '.sectors[1].vertices[6][2] = 1.5 | .sectors[1].vertices[7][2] = 1.5' DONE
press_edited vertex-6-alone '.sectors[1].vertices[6][2] = 1.5' DONE
press_edited sector-0-corner-lowered '.sectors[0].vertices[6][2] = 1' DONE

e2e_finish
