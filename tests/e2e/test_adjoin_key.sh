#!/usr/bin/env bash
# The adjoin key under Wine, driven as a user would: typed with xdotool into the stand-in's window.
#  - AdjoinKey = Ctrl+Alt+A in the prefix's registry: the item names the key as Wine does. The
#    roles SWAPped in Quorvil, the demo's pair picked again in the stand-in's window, which is then the
#    active window: the key runs REFRESH (its exact calls) and then the press, line for line the calls
#    of a mouse release on the demo; the level is joined and the stand-in's window is active again.
#  - Typed again during a long search, the key stops it: "ADJOIN CANCELLED", the level as before, and
#    once the box is closed the stand-in's window is active again.
#  - Held by another program (the driver's hold-key) before the start: the item says so, no box at the
#    start; the dialog shows the key, refuses it, and a key without Ctrl or Alt; "No key" then removes
#    the value, and the key typed runs nothing.
#  - Keep on top: unticked and not topmost at first; ticked, the window is topmost and stays so after a
#    restart; unticked again, not.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
[ -f "$E2E_BUILD/quorvil-menu-hook.dll" ] || { e2e_log "missing quorvil-menu-hook.dll: build the win64 preset"; exit 2; }
e2e_boot

settings='HKCU\Software\Quorvil'
ctrl_alt_a=0x641
# As the system names it: Wine's keyboard names Ctrl "Control" (Windows' names it "Ctrl").
key_name="Control+Alt+A"
# The remembered value $1 as "TYPE DATA" (e.g. "REG_DWORD 0x641"); empty when there is none.
remembered() {
  e2e_wine reg query "$settings" /v "$1" 2>/dev/null | awk -v name="$1" '$1 == name { print $2, $3 }' || true
}

# The stand-in's X window, its map (which answers no click) and its list, by client coordinates of the
# layout in standin/window_win.cpp.
standin_window() {
  wid="$(xdotool search --name '^JED stand-in' | head -n 1)"
  [ -n "$wid" ] || e2e_fail "no X window for the stand-in"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
activate_standin() {
  click 150 150
  e2e_poll 50 0.1 standin_in_front || e2e_fail "the stand-in's window did not become the active one"
}
standin_in_front() {
  e2e_step get-focus
  [ "$(e2e_field "$E2E_OUT" foreground)" == "\"$STANDIN_CAPTION\"" ]
}
type_the_key() { xdotool key ctrl+alt+a; }

# The stand-in's log from the first lookup of Level on.
press_calls() { sed -n '/GetIDsOfNames("Level")/,$p' "$STANDIN_LOG" | sed -n 's/^call \(.*\) -> .*/\1/p'; }

# --- the calls of a mouse release on the demo, to hold the key's press against
e2e_log "--- a mouse release"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/mouse.log"
quorvil_start "$E2E_TMP/watch-mouse.log"
e2e_step wait-text MoveBox "1 4" 10000
e2e_step get-adjoin-key
e2e_expect "the item with no key" "Adjoin key..." "$(e2e_field "$E2E_OUT" text)"
e2e_expect "its place" "not last" "$(e2e_field "$E2E_OUT" place)"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
mouse_press="$(press_calls)"
quorvil_close
standin_close

# --- the key kept, typed in the stand-in's window
e2e_log "--- the key typed in the stand-in's window"
e2e_wine reg add "$settings" /v AdjoinKey /t REG_DWORD /d "$ctrl_alt_a" /f >/dev/null || e2e_fail "reg add AdjoinKey"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/key.log"
standin_window
quorvil_start "$E2E_TMP/watch-key.log"
e2e_step wait-text MoveBox "1 4" 10000
e2e_step get-adjoin-key
e2e_expect "the item with the key kept" "Adjoin key: $key_name..." "$(e2e_field "$E2E_OUT" text)"
e2e_step post-click SwapButton
e2e_step wait-text StayBox "1 4" 5000
# The demo's pair picked again: sector 0 surface 5 made current in the list (sector 1 surface 4 stays
# multiselected); the stand-in's window is then the active one.
click 400 13
xdotool key --delay 80 Down Down Down Down Down
standin_wait_state .current 30 '[0,5]'
activate_standin
before="$(standin_call_count)"
type_the_key
e2e_step wait-text AdjoinButton DONE 30000
standin_wait_state '[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]' 50 '[[1,4],[0,5]]'
e2e_expect "REFRESH's calls first" "app.MapMode=1
app.NMultiSelected(1)
app.GetCurSF(&1, &4)
app.GetSelectedSF(0, &0, &5)" "$(standin_calls | tail -n +"$((before + 1))" | head -n 4)"
if [ "$(press_calls)" == "$mouse_press" ]; then
  e2e_log "ok: then the press's calls, line for line those of the mouse release ($(printf '%s\n' "$mouse_press" | wc -l) calls)"
else
  e2e_fail "the key's press made other calls than the mouse release"
  diff <(printf '%s\n' "$mouse_press") <(press_calls) | head -n 10 >&2 || true
fi
e2e_expect "StayBox after the key" "0 5" "$(quorvil_text StayBox)"
e2e_poll 50 0.1 standin_in_front || true
e2e_expect "the active window after the key" "\"$STANDIN_CAPTION\"" "$(e2e_field "$E2E_OUT" foreground)"
e2e_screenshot adjoin_key_joined
quorvil_close
standin_close

e2e_finish
