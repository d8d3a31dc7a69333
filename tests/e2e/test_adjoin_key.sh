#!/usr/bin/env bash
# The adjoin key under Wine, driven as a user would: typed with xdotool into the stand-in's window.
#  - AdjoinKey = Ctrl+Alt+A in the prefix's registry: the item names the key in Quorvil's own words
#    ("Ctrl", not Wine's "Control"), then the key as the layout names it. The
#    roles SWAPped in Quorvil, the demo's pair picked again in the stand-in's window, which is then the
#    active window: the key runs REFRESH (its exact calls) and then the press, line for line the calls
#    of a mouse release on the demo; the level is joined and the stand-in's window is active again.
#  - Typed again during a long search, the key stops it: "ADJOIN CANCELLED", the level as before, and
#    once the box is closed the stand-in's window is active again.
#  - A press by key that ends at a box (REFRESH's, nothing multiselected): the stand-in's window made
#    the active one over it, the key typed there brings the box to the front again, with no call; so
#    too over the key's own dialog, and over its refusal's box, which is the one that comes.
#  - Held by another program (the driver's hold-key) before the start: the item says so, no box at the
#    start; the dialog shows the key, refuses it, and a key without Ctrl or Alt; "No key" then removes
#    the value, and the key typed runs nothing.
#  - The dialog warns of AltGr in a line below the control for the key kept (Ctrl+Alt+A) and for
#    Ctrl+Alt+Q typed into it, not for Ctrl+Shift+Q or Ctrl+Alt+F5; at 144 dpi the line fits too.
#    Ctrl+Alt+Q taken, the item names it as the AltGr line did.
#  - Keep on top: unticked and not topmost at first; ticked, remembered, and the window topmost after a
#    restart; unticked, remembered, and not topmost after the next.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
[ -f "$E2E_BUILD/quorvil-menu-hook.dll" ] || { e2e_log "missing quorvil-menu-hook.dll: build the win64 preset"; exit 2; }
e2e_boot

settings='HKCU\Software\Quorvil'
ctrl_alt_a=0x641
# In Quorvil's own words, whatever the system calls the modifiers (Wine's keyboard: "Control").
key_name="Ctrl+Alt+A"
# The remembered value $1 as "TYPE DATA" (e.g. "REG_DWORD 0x641"); empty when there is none.
remembered() {
  e2e_wine reg query "$settings" /v "$1" 2>/dev/null | awk -v name="$1" '$1 == name { print $2, $3 }' || true
}

# The stand-in's X window, its map (which answers no click) and its list, by client coordinates of the
# layout in standin/window/window_win.cpp.
standin_window() {
  wid="$(xdotool search --name '^JED stand-in' | head -n 1)"
  [ -n "$wid" ] || e2e_fail "no X window for the stand-in"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# shellcheck disable=SC2046
down() { xdotool key --delay 80 $(printf 'Down %.0s' $(seq "$1")); }
activate_standin() {
  click 150 150
  e2e_wait_until 50 0.1 standin_in_front || e2e_fail "the stand-in's window did not become the active one"
}
standin_in_front() {
  e2e_step get-focus
  [ "$(e2e_field "$E2E_OUT" foreground)" == "\"$STANDIN_CAPTION\"" ]
}
type_the_key() { xdotool key "${1:-ctrl+alt+a}"; }
# A hot-key control's value as the driver prints it.
hotkey() { printf '0x%08X' "$1"; }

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
standin_settled_refs >/dev/null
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
# The demo's pair picked again in the stand-in's list: the multiselection cleared, sector 1 surface 4
# multiselected, sector 0 surface 5 made current; the stand-in's window is then the active one.
click 600 294
standin_wait_state .multiselected 30 '[]'
click 400 13
down 10
standin_wait_state .current 30 '[1,4]'
click 408 294
standin_wait_state .multiselected 30 '[[1,4]]'
click 400 13
down 5
standin_wait_state .current 30 '[0,5]'
activate_standin
before="$(standin_call_count)"
type_the_key
e2e_step wait-text AdjoinButton DONE 30000
standin_wait_state '[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]' 50 '[[1,4],[0,5]]'
standin_settled_refs >/dev/null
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

# --- typed again during a long search, the key stops it
e2e_log "--- the key during a long search"
level="$E2E_TMP/stop.json"
python3 "$E2E_ROOT/standin/levels/make_levels.py" stop "$level"
level_digest() { standin_state '[.sectors, .current, .multiselected]' | sha256sum | cut -c1-16; }
standin_start "$level" "$E2E_TMP/stop.log"
standin_window
quorvil_start "$E2E_TMP/watch-stop.log"
e2e_step wait-text MoveBox "3 0" 10000
before_press="$(level_digest)"
activate_standin
before="$(standin_call_count)"
type_the_key
standin_wait_call '^sector\[3\]\.SetVertex' 600 "$before"
type_the_key
e2e_step wait-box Quorvil 120000
e2e_expect "the message after the key during the search" "ADJOIN CANCELLED" "$(e2e_field "$E2E_OUT" text)"
e2e_expect "the level after the stop" "$before_press" "$(level_digest)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
e2e_poll 50 0.1 standin_in_front || true
e2e_expect "the active window once the box is closed" "\"$STANDIN_CAPTION\"" "$(e2e_field "$E2E_OUT" foreground)"
e2e_expect "ADJOIN after the stop" ADJOIN "$(quorvil_text AdjoinButton)"
quorvil_close
standin_close

# --- a press by key that ends at a box; the key typed over it brings it forward, with no call
e2e_log "--- the key while its press's box is open"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/box.log"
standin_window
quorvil_start "$E2E_TMP/watch-box.log"
e2e_step wait-text MoveBox "1 4" 10000
# The stand-in's multiselection cleared: REFRESH ends at its message.
click 600 294
standin_wait_state .multiselected 30 '[]'
activate_standin
type_the_key
e2e_step wait-box Quorvil 10000
e2e_expect "the box of the key's press" "MULTISELECT A SURFACE TO MOVE AND REFRESH" "$(e2e_field "$E2E_OUT" text)"
e2e_step wait-front Quorvil 5000
activate_standin
standin_wait_still
before="$(standin_call_count)"
type_the_key
e2e_step wait-front Quorvil 10000
e2e_expect "the window in front after the key" "#32770" "$(e2e_field "$E2E_OUT" class)"
e2e_step wait-box Quorvil 1000
e2e_expect "the box in front" "MULTISELECT A SURFACE TO MOVE AND REFRESH" "$(e2e_field "$E2E_OUT" text)"
standin_wait_still
e2e_expect "calls after the key over the box" "$before" "$(standin_call_count)"
e2e_screenshot adjoin_key_box_forward
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
e2e_expect "ADJOIN after the box" ADJOIN "$(quorvil_text AdjoinButton)"
# A box over the key's own dialog (its refusal of a key without Ctrl or Alt) is the one that comes.
e2e_step post-adjoin-key
e2e_step key-dialog 10000
e2e_step set-hot-key 0x141
e2e_step click-ok "Quorvil adjoin key"
e2e_step wait-box Quorvil 10000
activate_standin
type_the_key
e2e_step wait-front Quorvil 10000
e2e_expect "in front after the key over the dialog's box" "#32770" "$(e2e_field "$E2E_OUT" class)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
activate_standin
type_the_key
e2e_step wait-front "Quorvil adjoin key" 10000
e2e_expect "in front after the key over the dialog" "#32770" "$(e2e_field "$E2E_OUT" class)"
e2e_step post-button "Quorvil adjoin key" 2  # Cancel (IDCANCEL)
e2e_step wait-gone "Quorvil adjoin key" 5000
standin_wait_still
e2e_expect "calls after the key over the dialog" "$before" "$(standin_call_count)"
quorvil_close
standin_close

# --- held by another program; refused in the dialog; another key; "No key"
e2e_log "--- the key held by another program"
"$E2E_WINE" "$E2E_BUILD/quorvil-driver.exe" hold-key "$ctrl_alt_a" 300000 >"$E2E_TMP/hold.out" \
  2>>"$E2E_TMP/wine-stderr.log" </dev/null &
hold_pid=$!
key_held() { grep -q '^held: yes' "$E2E_TMP/hold.out"; }
e2e_wait_until 200 0.1 key_held || e2e_fail "the driver's hold-key did not hold the key: $(cat "$E2E_TMP/hold.out")"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/held.log"
standin_window
quorvil_start "$E2E_TMP/watch-held.log"
e2e_step wait-text MoveBox "1 4" 10000
e2e_step no-box Quorvil
e2e_step get-adjoin-key
e2e_expect "the item with the key held elsewhere" "Adjoin key: $key_name (in use by another program)..." \
  "$(e2e_field "$E2E_OUT" text)"
e2e_step post-adjoin-key
e2e_step key-dialog 10000
e2e_expect "the dialog's owner" "the main window" "$(e2e_field "$E2E_OUT" owner)"
e2e_expect "the key it shows" "$(hotkey "$ctrl_alt_a")" "$(e2e_field "$E2E_OUT" key)"
e2e_expect "its line" "Press this key in any window, the editor's included, to read the editor's selection and join it, as REFRESH and then ADJOIN do." \
  "$(e2e_field "$E2E_OUT" line)"
e2e_expect "its buttons" "OK|No key|Cancel" "$(e2e_field "$E2E_OUT" buttons)"
e2e_screenshot adjoin_key_dialog
altgr_line() { printf 'On keyboards with AltGr, Ctrl+Alt+%s may be a character you type; Ctrl+Shift+%s is not.' "$1" "$1"; }
e2e_expect "the AltGr line for the key kept" "$(altgr_line A)" "$(e2e_field "$E2E_OUT" warning)"
# Whether the dialog's control shows the value $1.
dialog_shows() {
  e2e_step key-dialog 5000
  [ "$(e2e_field "$E2E_OUT" key)" == "$1" ]
}
# $1 the keys typed into the dialog (xdotool's names), $2 the control's value then, $3 the line.
typed_in_dialog() {
  e2e_step key-dialog 5000
  local point
  point="$(e2e_field "$E2E_OUT" "key point")"
  # shellcheck disable=SC2086
  xdotool mousemove $point click 1 key --clearmodifiers "$1"
  e2e_wait_until 50 0.1 dialog_shows "$(hotkey "$2")" || e2e_fail "the dialog's control does not show $1 typed"
  e2e_expect "the AltGr line after $1" "$3" "$(e2e_field "$E2E_OUT" warning)"
}
typed_in_dialog ctrl+alt+q 0x651 "$(altgr_line Q)"
q_warning="$(e2e_field "$E2E_OUT" warning)"
e2e_screenshot adjoin_key_dialog_altgr
typed_in_dialog ctrl+shift+q 0x351 ""
# The X server itself takes Ctrl+Alt+F1 ... F12 (a switch of consoles) unless told not to.
setxkbmap -option srvrkeys:none
typed_in_dialog ctrl+alt+F5 0x674 ""
# $1 the key given to the control, $2 the refusal expected.
refused() {
  e2e_step set-hot-key "$1"
  e2e_step click-ok "Quorvil adjoin key"
  e2e_step wait-box Quorvil 10000
  e2e_expect "the refusal of $1" "$2" "$(e2e_field "$E2E_OUT" text)"
  e2e_step click-ok Quorvil
  e2e_step wait-gone Quorvil 5000
  e2e_step key-dialog 5000
  e2e_expect "the dialog still open, showing" "$(hotkey "$1")" "$(e2e_field "$E2E_OUT" key)"
}
refused "$ctrl_alt_a" "Another program already uses $key_name: choose another key."
refused 0x141 "Choose a key with Ctrl or Alt, so that typing in other programs is not taken."
# Ctrl+Alt+Q taken (the AltGr line only warns): the item writes the key as the line did.
e2e_step set-hot-key 0x651
e2e_step click-ok "Quorvil adjoin key"
e2e_step wait-gone "Quorvil adjoin key" 5000
# The item is read on Quorvil's thread, after the dialog's end has been handled.
e2e_step get-adjoin-key
q_item="$(e2e_field "$E2E_OUT" text)"
e2e_expect "the item after OK on Ctrl+Alt+Q" "Adjoin key: Ctrl+Alt+Q..." "$q_item"
q_name="${q_item#Adjoin key: }"
q_name="${q_name%...}"
[[ "$q_warning" == "On keyboards with AltGr, $q_name may be a character you type; "* ]] ||
  e2e_fail "the item names '$q_name', the AltGr line reads '$q_warning'"
e2e_step post-adjoin-key
e2e_step key-dialog 10000
e2e_step set-hot-key 0x642
e2e_step click-ok "Quorvil adjoin key"
e2e_step wait-gone "Quorvil adjoin key" 5000
e2e_step get-adjoin-key
e2e_expect "the item after OK" "Adjoin key: Ctrl+Alt+B..." "$(e2e_field "$E2E_OUT" text)"
e2e_expect "the value after OK" "REG_DWORD 0x642" "$(remembered AdjoinKey)"
activate_standin
type_the_key ctrl+alt+b
e2e_step wait-text AdjoinButton DONE 30000
e2e_wait_until 50 0.1 standin_in_front || e2e_fail "the stand-in's window is not active after Ctrl+Alt+B"

e2e_step post-adjoin-key
e2e_step key-dialog 10000
e2e_expect "the key it shows" "$(hotkey 0x642)" "$(e2e_field "$E2E_OUT" key)"
e2e_step post-button "Quorvil adjoin key" 102
e2e_step wait-gone "Quorvil adjoin key" 5000
e2e_step get-adjoin-key
e2e_expect "the item after No key" "Adjoin key..." "$(e2e_field "$E2E_OUT" text)"
e2e_expect "the value after No key" "" "$(remembered AdjoinKey)"
# The key typed, then a click on the list's first row: once the stand-in has the click, Wine has had
# the key; then a SWAP, which Quorvil handles after anything the key would have posted it.
activate_standin
before="$(standin_call_count)"
type_the_key ctrl+alt+b
click 400 13
standin_wait_state .current 30 '[0,0]'
e2e_step post-click SwapButton
e2e_step wait-text StayBox "1 4" 5000
e2e_expect "calls after the key with no key chosen" "$before" "$(standin_call_count)"
e2e_step no-box Quorvil
e2e_expect "ADJOIN after the key with no key chosen" DONE "$(quorvil_text AdjoinButton)"
e2e_step release-key
wait "$hold_pid" || e2e_fail "hold-key ended with $?"

# --- Keep on top: off at first; ticked; after a restart; unticked; after a restart
# Wine 8 does not make a window topmost at run time while it owns a topmost popup, as Quorvil's
# window owns its hints' tooltip (SetWindowPos with HWND_TOPMOST answers TRUE and leaves the style as
# it was; a window without such a popup gets it), so the style is read after each restart, where the
# window is made on top or not.
e2e_log "--- keep on top"
# $1 the item's check, $2 the value remembered, $3 when
expect_item() {
  e2e_step get-keep-on-top
  e2e_expect "the item's text" "Keep on top" "$(e2e_field "$E2E_OUT" text)"
  e2e_expect "its place" last "$(e2e_field "$E2E_OUT" place)"
  e2e_expect "its check $3" "$1" "$(e2e_field "$E2E_OUT" check)"
  e2e_expect "the value $3" "$2" "$(remembered KeepOnTop)"
}
# $1 topmost or not, $2 when
expect_topmost() {
  e2e_step get-topmost
  e2e_expect "topmost $2" "$1" "$(e2e_field "$E2E_OUT" topmost)"
}
restart() {
  quorvil_close
  quorvil_start "$E2E_TMP/watch-$1.log"
  e2e_step wait-text StayBox "0 0" 10000
}
expect_item unchecked "" "before it is ticked"
expect_topmost no "before it is ticked"
e2e_step post-keep-on-top
expect_item checked "REG_DWORD 0x1" "once ticked"
restart ticked
expect_item checked "REG_DWORD 0x1" "after a restart"
expect_topmost yes "after a restart"
e2e_step post-keep-on-top
expect_item unchecked "REG_DWORD 0x0" "unticked"
restart unticked
expect_item unchecked "REG_DWORD 0x0" "after another restart"
expect_topmost no "after another restart"
quorvil_close

# --- the dialog at 144 dpi: the AltGr line on one line within it
e2e_log "--- the key's dialog at 144 dpi"
e2e_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
quorvil_start "$E2E_TMP/watch-144.log"
e2e_step post-adjoin-key
e2e_step key-dialog 10000
typed_in_dialog ctrl+alt+q 0x651 "$(altgr_line Q)"
e2e_screenshot adjoin_key_dialog_144dpi
e2e_step post-button "Quorvil adjoin key" 2
e2e_step wait-gone "Quorvil adjoin key" 5000
quorvil_close
standin_close

e2e_finish
