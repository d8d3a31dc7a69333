#!/usr/bin/env bash
# The stand-in's window with real mouse and keyboard input (xdotool on the virtual display): a click
# on a list row makes that surface current, the arrow keys walk the list, Multiselect and Ctrl+click
# put a surface in or out of the multiselection, Clear empties it; the state file follows every
# change. Quorvil then reads that selection, and after ADJOIN the map marks the adjoined surfaces
# (the map's pixels of each colour are counted in screenshots of the window).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/calls.log"
# Wine gives the window's client area an X window of its own position and size: the places below are
# client coordinates, read from the window by the driver (place).
wid="$(xdotool search --name '^JED stand-in' | head -n 1)"
[ -n "$wid" ] || { e2e_fail "no X window for the stand-in"; e2e_finish; }
# place_of <field> <control> [row]: PLACE becomes the driver's <field> ("X Y W H") of the control, or
# of that row of the list.
place_of() {
  e2e_step place "$STANDIN_CAPTION" "${@:2}"
  PLACE="$(e2e_field "$E2E_OUT" "$1")"
  [[ "$PLACE" =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]] || { e2e_fail "no $1 of $2: '$PLACE'"; e2e_finish; }
}
# centre_of <control> [row]: CENTRE becomes the middle of its place, as two words X Y.
centre_of() {
  place_of place "$@"
  local x y w h
  read -r x y w h <<<"$PLACE"
  CENTRE=("$((x + w / 2))" "$((y + h / 2))")
}
centre_of SurfaceList 0  # the list's first row: sector 0 surface 0
first_row_at=("${CENTRE[@]}")
centre_of Multiselect
multiselect_at=("${CENTRE[@]}")
centre_of Clear
clear_at=("${CENTRE[@]}")
# The map's drawing above its legend, as ImageMagick's geometry WxH+X+Y.
place_of drawing Map
read -r map_x map_y map_w map_h <<<"$PLACE"
map_crop="${map_w}x${map_h}+${map_x}+${map_y}"
e2e_log "first row at ${first_row_at[*]}, Multiselect at ${multiselect_at[*]}, Clear at ${clear_at[*]}, map drawing $map_crop"

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
first_row() { click "${first_row_at[@]}"; }
multiselect_button() { click "${multiselect_at[@]}"; }
clear_button() { click "${clear_at[@]}"; }
down() { xdotool key --delay 80 $(printf 'Down %.0s' $(seq "$1")); }

# Pixels of one colour in the map's drawing, above its legend.
map_pixels() {
  import -window "$wid" -crop "$map_crop" +repage "$E2E_TMP/map.png"
  convert "$E2E_TMP/map.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:round(mean*w*h)]' info:
}
red="rgb(220,0,0)"
blue="rgb(0,80,230)"
green="rgb(0,180,60)"

first_row
standin_wait_state .current 30 '[0,0]'
down 6
standin_wait_state .current 30 '[1,0]'
multiselect_button
standin_wait_state .multiselected 30 '[[1,4],[1,0]]'
multiselect_button
standin_wait_state .multiselected 30 '[[1,4]]'
xdotool keydown ctrl
first_row
xdotool keyup ctrl
standin_wait_state .multiselected 30 '[[1,4],[0,0]]'
e2e_expect "current surface after Ctrl+click" '[1,0]' "$(standin_state .current)"
clear_button
standin_wait_state .multiselected 30 '[]'
e2e_expect "map pixels of the multiselection once it is empty" 0 "$(map_pixels "$blue")"

# The demo's pair again, picked in the window: sector 1 surface 4 multiselected, sector 0 surface 5
# current.
first_row
down 10
standin_wait_state .current 30 '[1,4]'
multiselect_button
standin_wait_state .multiselected 30 '[[1,4]]'
first_row
down 5
standin_wait_state .current 30 '[0,5]'
[ "$(map_pixels "$red")" -gt 0 ] || e2e_fail "the map shows no current surface"
[ "$(map_pixels "$blue")" -gt 0 ] || e2e_fail "the map shows no multiselected surface"
e2e_expect "map pixels of adjoined surfaces before ADJOIN" 0 "$(map_pixels "$green")"
e2e_screenshot standin_window_picked

quorvil_start "$E2E_TMP/watch.log"
e2e_step wait-text MoveBox "1 4" 10000
e2e_expect "StayBox read from the window's pick" "0 5" "$(quorvil_text StayBox)"
redraws="$(standin_state .map_redraws)"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
standin_wait_state '[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]' 50 '[[1,4],[0,5]]'
[ "$(standin_state .map_redraws)" -gt "$redraws" ] || e2e_fail "ADJOIN asked for no map redraw"
map_marks_adjoined() { [ "$(map_pixels "$green")" -gt 0 ]; }
e2e_wait_until 20 0.25 map_marks_adjoined || e2e_fail "the map does not mark the adjoined surfaces"
e2e_screenshot standin_window_adjoined

quorvil_close
standin_close
e2e_finish
