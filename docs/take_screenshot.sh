#!/usr/bin/env bash
# Takes the guide's pictures under Xvfb and Wine, the stand-in editor serving the demo level:
#   docs/screenshot.png      Quorvil's window alone, showing the demo's two surfaces;
#   docs/adjoin-before.png   Quorvil above the stand-in's window, before ADJOIN;
#   docs/adjoin-after.png    the same once ADJOIN has joined the two surfaces (DONE);
#   docs/search-report.png   the search report's dialog after a press over non-planar-surface.json
#                            (the raised corner's side to stay, the other cube's side to move,
#                            CONVEX SECTOR unticked) in which no pairing joined;
#   docs/search-report-join.png  the search report after the demo's join (the adjoin-after picture's),
#                            whose nearest pairing is the fifth in the usual order.
# Each is cut from the screen by the rectangles Windows gives for the windows.
#   QUORVIL_BUILD   folder with quorvil.exe, standin-editor.exe and quorvil-driver.exe (build/win64)
# A screen that holds the main window, the stand-in's and the report's dialog side by side.
E2E_SCREEN=1920x1200
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/standin_lib.sh"
e2e_boot

# Xvfb has no window manager: Wine then draws the caption and frame itself, as Windows does.
e2e_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/calls.log"
standin_rect="$(e2e_field "$E2E_OUT" rect)"

"$E2E_WINE" "$E2E_BUILD/quorvil.exe" >>"$E2E_TMP/quorvil.out" 2>&1 </dev/null &
e2e_step wait-window "$E2E_MAIN_CAPTION" 20000
quorvil_rect="$(e2e_field "$E2E_OUT" rect)"
e2e_step wait-text MoveBox "1 4" 10000
[ "$E2E_FAILURES" -eq 0 ] || { e2e_log "the windows did not come up with both surfaces"; exit 1; }

# "x,y WxH" of the driver into the four numbers left top right bottom.
edges() {
  local origin size
  read -r origin size <<<"$1"
  printf '%s %s %s %s\n' "${origin%,*}" "${origin#*,}" "$((${origin%,*} + ${size%x*}))" \
    "$((${origin#*,} + ${size#*x}))"
}
# Cuts docs/$1 from the screen: the rectangle around the windows' rectangles given after it, and
# $margin pixels more on each side.
margin=0
cut() {
  local file="$1" left=100000 top=100000 right=0 bottom=0 l t r b
  shift
  for rect in "$@"; do
    read -r l t r b <<<"$(edges "$rect")"
    left=$((l < left ? l : left)) top=$((t < top ? t : top))
    right=$((r > right ? r : right)) bottom=$((b > bottom ? b : bottom))
  done
  left=$((left - margin)) top=$((top - margin)) right=$((right + margin)) bottom=$((bottom + margin))
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$E2E_ROOT/docs/$file"
  e2e_log "docs/$file: $((right - left))x$((bottom - top)) at $left,$top"
}

# Opens the report of the last press and cuts docs/$1 from it, then closes it; $2 says which report.
cut_report() {
  e2e_step post-search-report
  e2e_step read-report 10000
  local report_rect
  report_rect="$(e2e_field "$E2E_OUT" rect)"
  [ "$E2E_FAILURES" -eq 0 ] || { e2e_log "the search report $2 did not open"; exit 1; }
  sleep 1
  margin=0
  cut "$1" "$report_rect"
  e2e_step post-key-window "Quorvil search report" escape
  e2e_step wait-gone "Quorvil search report" 5000
}

# Lets the windows finish painting after their last change.
sleep 1
cut screenshot.png "$quorvil_rect"
margin=8
cut adjoin-before.png "$quorvil_rect" "$standin_rect"

redraws="$(standin_state .map_redraws)"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
standin_wait_state '[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]' 50 '[[1,4],[0,5]]'
map_redrawn() { [ "$(standin_state .map_redraws)" -gt "$redraws" ]; }
e2e_poll 50 0.1 map_redrawn || true
[ "$E2E_FAILURES" -eq 0 ] || { e2e_log "ADJOIN did not join the demo's surfaces"; exit 1; }
sleep 1
cut adjoin-after.png "$quorvil_rect" "$standin_rect"

cut_report search-report-join.png "of the join"

e2e_step post-close
standin_close

# The search report: a press that tries every pairing and joins none.
level="$E2E_TMP/raised-corner.json"
jq '.current = [0, 5] | .multiselected = [[1, 4]]' "$E2E_LEVELS/non-planar-surface.json" >"$level"
standin_start "$level" "$E2E_TMP/calls-report.log"
"$E2E_WINE" "$E2E_BUILD/quorvil.exe" >>"$E2E_TMP/quorvil.out" 2>&1 </dev/null &
e2e_step wait-window "$E2E_MAIN_CAPTION" 20000
e2e_step wait-text MoveBox "1 4" 10000
e2e_step post-click CSCBox
e2e_step wait-check CSCBox unchecked 5000
e2e_step post-mouseup AdjoinButton left
e2e_step wait-box Quorvil 60000
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
cut_report search-report.png "of the press that joined nothing"
e2e_step post-close
e2e_finish
