#!/usr/bin/env bash
# The search report's corners of the refusing surface, and where its dialog opens, under Wine against
# the stand-in out of process, on a 1280 x 1024 screen.
#  - The guide's non-planar example (non-planar-surface.json, sector 0's surface 5 to stay, sector 1's
#    surface 4 to move, CONVEX SECTOR unticked): the report names sector 1's vertices; its dialog opens
#    beside Quorvil's window, moved near the screen's top left corner: on the screen, not over that
#    window, with no sideways scroll bar. Its button "&Corners of sector 1, surface 1" is enabled.
#  - Until it is pressed the stand-in is asked nothing more; pressed, it adds the corners' lines, vertex
#    6 among those that do not move with the nearest pairing, and the stand-in's log has exactly the
#    reads: the level, the move sector, the surface to move's corners where the press kept them, the
#    refusing surface, its count, and each corner's vertex number and position. The button is then
#    greyed, and Copy puts the text with the lines on the clipboard.
#  - Quorvil near the bottom right corner: the dialog again on the screen and not over its window.
E2E_SCREEN=1280x1024
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
[ -f "$E2E_BUILD/quorvil-menu-hook.dll" ] || { e2e_log "missing quorvil-menu-hook.dll: build the win64 preset"; exit 2; }
e2e_boot

dialog="Quorvil search report"
level="$E2E_TMP/raised-corner.json"
jq '.current = [0, 5] | .multiselected = [[1, 4]]' "$E2E_LEVELS/non-planar-surface.json" >"$level"

expect_line() {
  if printf '%s\n' "$REPORT_TEXT" | grep -Fx -- "$1" >/dev/null; then
    e2e_log "ok: the report has the line '$1' ($2)"
  else
    e2e_fail "the report has no line '$1' ($2)"
  fi
}

# The dialog just read: on the 1280 x 1024 screen, not over Quorvil's window, no sideways scroll bar.
expect_placed() {
  local rect="$1" x y w h
  read -r xy wh <<<"$rect"
  x="${xy%,*}"; y="${xy#*,}"; w="${wh%x*}"; h="${wh#*x}"
  if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$((x + w))" -le 1280 ] && [ "$((y + h))" -le 1024 ]; then
    e2e_log "ok: the dialog ($rect) is on the screen $2"
  else
    e2e_fail "the dialog ($rect) is not wholly on the 1280 x 1024 screen $2"
  fi
  e2e_expect "the dialog over Quorvil's window $2" no "$(e2e_field "$E2E_OUT" "covers its owner")"
  e2e_expect "the sideways scroll bar $2" none "$(e2e_field "$E2E_OUT" "sideways scroll bar")"
}

standin_start "$level" "$E2E_TMP/calls.log"
quorvil_start "$E2E_TMP/watch.log"
e2e_step move-to 8 8
e2e_step wait-text MoveBox "1 4" 10000
e2e_step post-click CSCBox
e2e_step wait-check CSCBox unchecked 5000
e2e_step post-mouseup AdjoinButton left
e2e_step wait-box Quorvil 60000
e2e_expect "the press's message" "CANNOT MAKE A VALID ADJOIN" "$(e2e_field "$E2E_OUT" text)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
standin_wait_still
calls_before="$(standin_call_count)"
refs_before="$(standin_settled_refs)"

e2e_step post-search-report
e2e_step read-report 10000
REPORT_TEXT="$(printf '%s\n' "$E2E_OUT" | sed -n '/^text:$/,$p' | tail -n +2)"
expect_placed "$(e2e_field "$E2E_OUT" rect)" "with Quorvil at the top left"
e2e_expect "the corners' button" "&Corners of sector 1, surface 1, enabled" "$(e2e_field "$E2E_OUT" corners)"
expect_line "  farthest corner 0.707: move corner 1 (sector 1, vertex 7) to stay corner 2 (sector 0, vertex 6)" \
  "the nearest pairing's farthest corner, each vertex with its sector"
e2e_screenshot report_corners_before
e2e_expect "calls while the dialog opened" "$calls_before" "$(standin_call_count)"

e2e_step report-corners 10000
e2e_expect "the corners' button once pressed" "&Corners of sector 1, surface 1, greyed" "$(e2e_field "$E2E_OUT" corners)"
REPORT_TEXT="$(printf '%s\n' "$E2E_OUT" | sed -n '/^text:$/,$p' | tail -n +2)"
printf '%s\n' "$REPORT_TEXT" >"$E2E_ARTIFACTS/report_corners.txt"
e2e_screenshot report_corners
expect_line "Sector 1, surface 1 (move sector): corners vertex 4, 5, 6, 7. The nearest pairing moves vertex 4 (to" \
  "the refusing surface's corners"
expect_line "  1, 0, 1) and vertex 7 (to 1, 1, 1.5); vertices 5, 6 do not move with it." \
  "vertex 6 among those that do not move"
standin_wait_still
e2e_expect "the reads the button made" "app.Level()
level.GetSector(&1)
sector[1].GetVertex(&4, &nan, &nan, &nan)
sector[1].GetVertex(&7, &nan, &nan, &nan)
sector[1].GetVertex(&3, &nan, &nan, &nan)
sector[1].GetVertex(&0, &nan, &nan, &nan)
sector[1].GetSurface(&1)
surface[1,1].NVertices()
surface[1,1].GetVertex(0)
sector[1].GetVertex(&4, &nan, &nan, &nan)
surface[1,1].GetVertex(1)
sector[1].GetVertex(&5, &nan, &nan, &nan)
surface[1,1].GetVertex(2)
sector[1].GetVertex(&6, &nan, &nan, &nan)
surface[1,1].GetVertex(3)
sector[1].GetVertex(&7, &nan, &nan, &nan)" "$(standin_calls | tail -n +"$((calls_before + 1))")"
e2e_expect "the stand-in's live references after the reads (each released)" "$refs_before" "$(standin_settled_refs)"
e2e_step report-copy
e2e_expect "Copy, with the corners' lines" "the dialog's text" "$(e2e_field "$E2E_OUT" clipboard)"
e2e_step post-key-window "$dialog" escape
e2e_step wait-gone "$dialog" 5000

# Quorvil near the bottom right corner.
e2e_step move-to 1000 700
e2e_step post-search-report
e2e_step read-report 10000
expect_placed "$(e2e_field "$E2E_OUT" rect)" "with Quorvil near the bottom right"
e2e_expect "the corners' button, the lines kept" "&Corners of sector 1, surface 1, greyed" "$(e2e_field "$E2E_OUT" corners)"
e2e_step post-key-window "$dialog" escape
e2e_step wait-gone "$dialog" 5000
quorvil_close
standin_close
e2e_finish
