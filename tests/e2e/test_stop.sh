#!/usr/bin/env bash
# Stopping ADJOIN's long search out of process. The level holds the demo's two cubes and two prisms
# on a regular 64-gon whose 64-corner caps never adjoin, so a press over the caps runs for minutes,
# about a second a pairing; between two pairings the move cap is at its saved place.
#  - A close during the press (WM_CLOSE posted, Alt+F4 typed, which closes through the system menu's
#    SC_CLOSE) or a WM_QUIT ends the program at the end of the pairing under way, with no box, the
#    level as before the press, and every reference released in the link's order.
#  - Esc typed after a real click on ADJOIN, with the taskbar's object missing (explorerframe.dll off),
#    ends the press with one "ADJOIN CANCELLED" box, and so does the next press on an Esc that comes
#    as a system key (as to a window with no control focused); the third runs until Alt+F4 closes.
#  - Esc typed or posted in the stand-in's window stops nothing. Esc posted to Quorvil's main window
#    ends the press at the end of the pairing under way with one "ADJOIN CANCELLED" box, no further
#    editor call and the level as before, bit for bit; ADJOIN reads "ADJOIN", REFRESH reads a new
#    pick of the cubes made in the stand-in's window, and the short press over them adjoins ("DONE").
#    Wine's own trace shows each press's taskbar object made and let go.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

level="$E2E_TMP/stop.json"
python3 "$E2E_ROOT/standin/levels/make_levels.py" stop "$level"

# The level's shapes, selection and adjoins as a digest: equal digests, equal levels bit for bit (the
# state file gives every number in its shortest exact text).
level_digest() { standin_state '[.sectors, .current, .multiselected]' | sha256sum | cut -c1-16; }

# The first call of every pairing: the first corner of the stay cap.
trial_start='^surface\[2,1\]\.GetVertex(0)$'

# Quorvil started and its search over the caps begun; $1 the watch file. With "real", ADJOIN is
# clicked with the real mouse (xdotool), which also gives the window and the button the focus.
# Sets before_press.
long_press() {
  quorvil_start "$1"
  e2e_step wait-text MoveBox "3 0" 10000
  e2e_step wait-text StayBox "2 1" 10000
  before_press="$(level_digest)"
  press_mark "${2:-}"
}

# Releases ADJOIN (as long_press says) and waits for the first pairing.
press_mark() {
  local calls
  calls="$(standin_call_count)"
  if [ "${1:-}" == real ]; then
    e2e_step screen-point AdjoinButton
    # shellcheck disable=SC2046
    xdotool mousemove $(e2e_field "$E2E_OUT" point) click 1
  else
    e2e_step post-mouseup AdjoinButton left
  fi
  standin_wait_call "$trial_start" 600 "$calls"
}

# The search stopped at the end of the pairing under way when the stop came ($2), that is after call
# number $1: no pairing began after it (but one that may have begun as it came), and the last call
# ended a pairing, with the move cap back in place and the map redrawn.
stopped_after() {
  local began
  began="$(standin_calls | tail -n +"$(($1 + 1))" | grep -c -- "$trial_start" || true)"
  if [ "$began" -le 1 ]; then
    e2e_log "ok: $began pairing(s) began after $2 had been posted, $(($(standin_call_count) - $1)) calls"
  else
    e2e_fail "$began pairings began after $2 had been posted"
  fi
  e2e_expect "the last call after $2" "app.UpdateMap()" "$(standin_calls | tail -n 1)"
}

# The stand-in's log lines after its last call: the references the client let go, in order.
releases_after_last_call() {
  awk '/^(call|lookup) /{tail=""; next} /^release /{tail=tail $2 " "} END{print tail}' "$STANDIN_LOG"
}

# Waits for the end of Quorvil after the close $1, posted after call number $2, and checks it; $3:
# the boxes the run showed before the press (none unless given).
check_closed() {
  quorvil_wait_end "after $1 during the press"
  stopped_after "$2" "$1"
  e2e_expect "boxes shown by the run closed by $1 during the press" "${3:-0}" \
    "$(grep -c '^shown: #32770' "$QUORVIL_WATCH")"
  e2e_expect "the level after $1 during the press" "$before_press" "$(level_digest)"
  # The last redraw's surface, then the link's objects in the link's order.
  e2e_expect "references let go after $1" "surface[3,65] surface[3,0] surface[2,1] sector[3] sector[2] app " \
    "$(releases_after_last_call)"
  e2e_expect "references left after $1" 0 "$(standin_last_refs)"
}

standin_start "$level" "$E2E_TMP/calls.log"
stand_in_window="$STANDIN_CAPTION"

# --- closes during the press: the program ends, no box, the level as before, references released
for how in wm-close quit; do
  e2e_log "--- $how"
  long_press "$E2E_TMP/watch-$how.log"
  at_close="$(standin_call_count)"
  case "$how" in
    wm-close) e2e_step post-close ;;
    quit) e2e_step post-quit ;;
  esac
  check_closed "$how" "$at_close"
done

# --- the keyboard's Esc after a real click, with no taskbar object; then Alt+F4 typed in a press
e2e_log "--- typed Esc and Alt+F4, explorerframe.dll disabled"
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;explorerframe=d" long_press "$E2E_TMP/watch-typed.log" real
at_esc="$(standin_call_count)"
xdotool key Escape
e2e_step wait-box Quorvil 60000
stopped_after "$at_esc" "the typed Esc"
e2e_expect "text of the box after the typed Esc" "ADJOIN CANCELLED" "$(e2e_field "$E2E_OUT" text)"
e2e_expect "the level after the typed Esc" "$before_press" "$(level_digest)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
e2e_expect "ADJOIN caption after the typed Esc" ADJOIN "$(quorvil_text AdjoinButton)"
# Esc as the system posts it when the window is active and no control has the focus.
press_mark real
at_esc="$(standin_call_count)"
e2e_step post-key main sys-escape
e2e_step wait-box Quorvil 60000
stopped_after "$at_esc" "Esc as a system key"
e2e_expect "text of the box after Esc as a system key" "ADJOIN CANCELLED" "$(e2e_field "$E2E_OUT" text)"
e2e_expect "the level after Esc as a system key" "$before_press" "$(level_digest)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
press_mark real
at_close="$(standin_call_count)"
xdotool key alt+F4
check_closed "typed Alt+F4" "$at_close" 2

# --- Esc to the stand-in's window, then to Quorvil's main window; Wine's traces of the taskbar
e2e_log "--- posted Esc, taskbar object traced"
WINEDEBUG=-all,+explorerframe long_press "$E2E_TMP/watch-cancel.log"
# Esc typed in the stand-in's window once a click on its map has made it the active window (the map
# answers no click), and Esc posted to it.
wid="$(xdotool search --name '^JED stand-in' | head -n 1)"
xdotool mousemove --window "$wid" 150 150 click 1
xdotool key Escape
e2e_step post-key-window "$stand_in_window" escape
calls="$(standin_call_count)"
# Past the end of the pairing under way and into the next: an Esc that counted would have stopped it.
standin_wait_call "$trial_start" 600 "$calls"
standin_wait_count "$((calls + 100))" 100
e2e_step no-box Quorvil
e2e_expect "ADJOIN caption while the search goes on after Esc in the stand-in" ADJOIN "$(quorvil_text AdjoinButton)"
e2e_step wait-window "$stand_in_window" 1000

e2e_step post-key main escape
at_esc="$(standin_call_count)"
start="$(date +%s%N)"
e2e_step wait-box Quorvil 60000
e2e_log "the box came $((($(date +%s%N) - start) / 1000000)) ms after Esc was posted"
stopped_after "$at_esc" "Esc"
e2e_expect "text of the box after Esc" "ADJOIN CANCELLED" "$(e2e_field "$E2E_OUT" text)"
e2e_expect "its icon" none "$(e2e_field "$E2E_OUT" icon)"
e2e_expect "its buttons" OK "$(e2e_field "$E2E_OUT" buttons)"
e2e_expect "its owner" "$E2E_MAIN_CAPTION" "$(e2e_field "$E2E_OUT" owner)"
at_box="$(standin_call_count)"
e2e_screenshot stop_cancelled
e2e_expect "the level after the cancelled press" "$before_press" "$(level_digest)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
e2e_expect "ADJOIN caption after the cancel" ADJOIN "$(quorvil_text AdjoinButton)"
e2e_expect "calls made by the cancelled press once it showed its box" 0 "$(($(standin_call_count) - at_box))"

# The window works: REFRESH reads the cubes' pair picked in the stand-in's window (coordinates as in
# test_standin_window.sh), and the short press over them adjoins.
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# shellcheck disable=SC2046
down() { xdotool key --delay 40 $(printf 'Down %.0s' $(seq "$1")); }
click 600 294 # Clear
standin_wait_state .multiselected 30 '[]'
click 400 13 # the list's first row: sector 0 surface 0
down 10
standin_wait_state .current 30 '[1,4]'
click 408 294 # Multiselect
standin_wait_state .multiselected 30 '[[1,4]]'
click 400 13
down 5
standin_wait_state .current 30 '[0,5]'
e2e_step post-click RefreshButton
e2e_step wait-text MoveBox "1 4" 10000
e2e_expect "StayBox after REFRESH" "0 5" "$(quorvil_text StayBox)"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
standin_wait_state '[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]' 50 '[[1,4],[0,5]]'
e2e_step no-box Quorvil
quorvil_close
e2e_expect "boxes shown by the run with the posted Esc (the cancel's only)" 1 \
  "$(grep -c '^shown: #32770 "Quorvil"$' "$QUORVIL_WATCH")"
# Under Wine the taskbar's object is explorerframe.dll's, whose progress calls do nothing and succeed:
# one object made for each of the two presses, and each let go.
e2e_expect "taskbar objects made (Wine's trace)" 2 "$(grep -c 'Created ITaskbarList4' "$E2E_TMP/wine-stderr.log")"
e2e_expect "taskbar objects let go (Wine's trace)" 2 \
  "$(grep -c 'taskbar_list_Release.*decreasing refcount to 0$' "$E2E_TMP/wine-stderr.log")"
grep -m 2 'explorerframe.*SetProgress' "$E2E_TMP/wine-stderr.log" | sed 's/^/    | /' >&2 || true
standin_close
e2e_finish
