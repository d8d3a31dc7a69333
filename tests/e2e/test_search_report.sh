#!/usr/bin/env bash
# The search report under Wine, against the stand-in out of process.
#  - Before the first press the system menu's "Search report..." is below "Fast search", above the
#    adjoin key's item, greyed.
#  - A press over non-planar-surface.json (sector 0's raised corner; the cube's high x side to stay,
#    the other cube's low x side to move), CONVEX SECTOR unticked, tries all 8 pairings and ends
#    "CANNOT MAKE A VALID ADJOIN". The item then opens the dialog, owned by the main window, which it
#    disables: its text names the press, the ending, the nearest pairing in two lines (reversed,
#    rotation 0, refused by sector 1's surface 1 not planar; its farthest corner), each reason with its
#    count, and the 8 pairings, none of its lines longer than 100 characters;
#    its text box is as wide as the longest line; Copy puts the same text on the clipboard, and so do
#    Ctrl+A and Ctrl+C typed in the text; Esc and Enter close it.
#  - After the demo's join (its nearest pairing, the fifth in the usual order) the report says where
#    each corner of the surface to move went, with the editor's vertex numbers.
#  - During a long search the item is greyed and a post of it opens nothing; the report then says the
#    search was cancelled.
#  - At 144 dpi the dialog is half as wide again, and still as wide as its longest line (on a screen
#    as large as such a density comes with: lines of at most 100 characters fit 1280 x 1024 at 96 dpi
#    and 1920 x 1200 at 144, and the dialog never grows past the screen).
E2E_SCREEN=1920x1200
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
[ -f "$E2E_BUILD/quorvil-menu-hook.dll" ] || { e2e_log "missing quorvil-menu-hook.dll: build the win64 preset"; exit 2; }
e2e_boot

dialog="Quorvil search report"
level="$E2E_TMP/raised-corner.json"
jq '.current = [0, 5] | .multiselected = [[1, 4]]' "$E2E_LEVELS/non-planar-surface.json" >"$level"

# Reads the item; $1 greyed (yes or no), $2 what.
expect_item() {
  e2e_step get-search-report
  e2e_expect "the item $2" found "$(e2e_field "$E2E_OUT" item)"
  e2e_expect "its text" "Search report..." "$(e2e_field "$E2E_OUT" text)"
  e2e_expect "its place" "not last" "$(e2e_field "$E2E_OUT" place)"
  e2e_expect "greyed $2" "$1" "$(e2e_field "$E2E_OUT" greyed)"
}

# Whether the report's text, read last by read-report, has the line $1; $2 says what.
expect_line() {
  if printf '%s\n' "$REPORT_TEXT" | grep -Fx -- "$1" >/dev/null; then
    e2e_log "ok: the report has the line '$1' ($2)"
  else
    e2e_fail "the report has no line '$1' ($2)"
  fi
}

# The failing press, then the dialog opened and read: REPORT_TEXT and REPORT_WIDTH.
press_and_open() {
  e2e_step wait-text MoveBox "1 4" 10000
  e2e_step post-click CSCBox
  e2e_step wait-check CSCBox unchecked 5000
  e2e_step post-mouseup AdjoinButton left
  e2e_step wait-box Quorvil 60000
  e2e_expect "the press's message" "CANNOT MAKE A VALID ADJOIN" "$(e2e_field "$E2E_OUT" text)"
  e2e_step click-ok Quorvil
  e2e_step wait-gone Quorvil 5000
  expect_item no "after the press"
  e2e_step post-search-report
  e2e_step read-report 10000
  REPORT_TEXT="$(printf '%s\n' "$E2E_OUT" | sed -n '/^text:$/,$p' | tail -n +2)"
  local rect
  rect="$(e2e_field "$E2E_OUT" rect)"
  REPORT_RECT="$rect"
  rect="${rect#* }"
  REPORT_WIDTH="${rect%x*}"
  e2e_expect "the dialog's owner" "main window" "$(e2e_field "$E2E_OUT" owner)"
  local box longest
  box="$(e2e_field "$E2E_OUT" "text width")"
  longest="$(e2e_field "$E2E_OUT" "longest line")"
  if [ -n "$box" ] && [ -n "$longest" ] && [ "$box" -ge "$longest" ] && [ "$longest" -gt 0 ]; then
    e2e_log "ok: the text box ($box px) holds the longest line ($longest px)"
  else
    e2e_fail "the text box ($box px) is narrower than the longest line ($longest px)"
  fi
}

# --- before any press, a failing press, the dialog
e2e_log "--- 96 dpi"
standin_start "$level" "$E2E_TMP/calls.log"
quorvil_start "$E2E_TMP/watch.log"
expect_item yes "before the first press"
e2e_step post-search-report
e2e_step no-box "$dialog"
press_and_open
e2e_expect "the Copy button" Copy "$(e2e_field "$E2E_OUT" copy)"
e2e_expect "the Close button" Close "$(e2e_field "$E2E_OUT" close)"
printf '%s\n' "$REPORT_TEXT" >"$E2E_ARTIFACTS/search_report.txt"
e2e_screenshot search_report_96dpi
expect_line "Ended: CANNOT MAKE A VALID ADJOIN, after 8 of 8 pairings" "the ending"
expect_line "Nearest pairing: reversed, rotation 0: sector 1, surface 1 (move sector) is not planar" "the nearest pairing"
expect_line "  farthest corner 0.707: move corner 1 (sector 1, vertex 7) to stay corner 2 (sector 0, vertex 6)" "its farthest corner"
expect_line "4 sector 1, surface 0 (move sector) is not planar" "a reason and its count"
expect_line "1 sector 1, surface 1 (move sector) is not planar" "another"
expect_line "1 sector 1, surface 2 (move sector) is not convex" "another"
# A pairing line too long for one line runs on, indented two spaces.
expect_line "1: forward, rotation 0 (1.58): sector 1, surface 2 (move sector) is not convex; then the editor made" "a pairing line"
expect_line "  no adjoin" "the pairing line run on"
longest_line="$(printf '%s\n' "$REPORT_TEXT" | awk '{ n = length($0); if (n > max) max = n } END { print max + 0 }')"
if [ "$longest_line" -le 100 ]; then
  e2e_log "ok: no line of the report is longer than 100 characters (the longest: $longest_line)"
else
  e2e_fail "a line of the report is $longest_line characters long, over 100"
fi
for what in "sector 0, surface 5" "sector 1, surface 4" "usual order"; do
  if printf '%s\n' "$REPORT_TEXT" | grep -F -- "$what" >/dev/null; then
    e2e_log "ok: the report names $what"
  else
    e2e_fail "the report does not name $what"
  fi
done
e2e_expect "pairing lines" 8 "$(printf '%s\n' "$REPORT_TEXT" | grep -c -E '^[0-9]+: (forward|reversed), rotation [0-9]')"
e2e_step is-enabled
e2e_expect "the main window while the dialog is open" no "$(e2e_field "$E2E_OUT" enabled)"
e2e_step report-copy
e2e_expect "Copy" "the dialog's text" "$(e2e_field "$E2E_OUT" clipboard)"
# Typed as a user types them, after a click into the text.
e2e_step clear-clipboard
read -r origin _ <<<"$REPORT_RECT"
xdotool mousemove "$((${origin%,*} + 60))" "$((${origin#*,} + 60))" click 1 key --clearmodifiers ctrl+a ctrl+c
e2e_step report-clipboard 5000
e2e_expect "Ctrl+A, Ctrl+C in the text" "the dialog's text" "$(e2e_field "$E2E_OUT" clipboard)"
e2e_step post-key-window "$dialog" escape
e2e_step wait-gone "$dialog" 5000
e2e_step is-enabled
e2e_expect "the main window after Esc" yes "$(e2e_field "$E2E_OUT" enabled)"
e2e_step post-search-report
e2e_step read-report 10000
e2e_step post-key-window "$dialog" return
e2e_step wait-gone "$dialog" 5000
width_96="$REPORT_WIDTH"
quorvil_close
standin_close

# --- after a join: the corners, with the editor's vertex numbers
e2e_log "--- after a join"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/calls-demo.log"
quorvil_start "$E2E_TMP/watch-demo.log"
e2e_step wait-text MoveBox "1 4" 10000
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 60000
e2e_step no-box Quorvil
expect_item no "after the join"
e2e_step post-search-report
e2e_step read-report 10000
REPORT_TEXT="$(printf '%s\n' "$E2E_OUT" | sed -n '/^text:$/,$p' | tail -n +2)"
printf '%s\n' "$REPORT_TEXT" >"$E2E_ARTIFACTS/search_report_join.txt"
e2e_screenshot search_report_join
expect_line "Ended: DONE, pairing 5 of 8, reversed, rotation 0" "the join"
expect_line "Nearest pairing: reversed, rotation 0: joined" "the nearest pairing, the one joined"
expect_line "  farthest corner 0.500: move corner 3 (sector 1, vertex 0) to stay corner 0 (sector 0, vertex 1)" "its farthest corner"
# The demo's surface to move is sector 1's [4, 7, 3, 0], the surface to stay sector 0's [1, 2, 6, 5].
expect_line "move corner 0 (sector 1, vertex 4) to stay corner 3 (sector 0, vertex 5): 0.500" "a corner after the join"
expect_line "move corner 1 (sector 1, vertex 7) to stay corner 2 (sector 0, vertex 6): 0.500" "another"
expect_line "move corner 2 (sector 1, vertex 3) to stay corner 1 (sector 0, vertex 2): 0.500" "another"
expect_line "move corner 3 (sector 1, vertex 0) to stay corner 0 (sector 0, vertex 1): 0.500" "another"
e2e_step post-key-window "$dialog" escape
e2e_step wait-gone "$dialog" 5000
quorvil_close
standin_close

# --- during a search: greyed, ignored; the cancelled search's report replaces the last one
e2e_log "--- during a search"
# Two 24-vertex surfaces that never adjoin: a trial is short enough for the item to be read between two.
python3 "$E2E_ROOT/standin/levels/make_levels.py" bench "$E2E_TMP/never.json" 24 6
standin_start "$E2E_TMP/never.json" "$E2E_TMP/never.log"
quorvil_start "$E2E_TMP/watch-never.log"
e2e_step wait-text MoveBox "2 0" 10000
e2e_step post-mouseup AdjoinButton left
standin_wait_call '^sector\[2\]\.SetVertex' 300
expect_item yes "during the search"
e2e_step post-search-report
e2e_step post-key main escape
e2e_step wait-box Quorvil 120000
e2e_expect "the stopped press's message" "ADJOIN CANCELLED" "$(e2e_field "$E2E_OUT" text)"
e2e_step no-box "$dialog"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
expect_item no "after the search"
e2e_step post-search-report
e2e_step read-report 10000
REPORT_TEXT="$(printf '%s\n' "$E2E_OUT" | sed -n '/^text:$/,$p' | tail -n +2)"
if printf '%s\n' "$REPORT_TEXT" | grep -E '^Ended: ADJOIN CANCELLED, after [0-9]+ of 48 pairings$' >/dev/null; then
  e2e_log "ok: the report says the search was cancelled"
else
  e2e_fail "the report does not say the search was cancelled"
fi
e2e_step post-key-window "$dialog" escape
e2e_step wait-gone "$dialog" 5000
quorvil_close
standin_close

# --- 144 dpi
e2e_log "--- 144 dpi"
e2e_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
standin_start "$level" "$E2E_TMP/calls-144.log"
quorvil_start "$E2E_TMP/watch-144.log"
press_and_open
e2e_screenshot search_report_144dpi
# The text grows by half; the frame does not.
if [ -n "$width_96" ] && [ -n "$REPORT_WIDTH" ] && [ $((REPORT_WIDTH * 100)) -ge $((width_96 * 135)) ] &&
  [ $((REPORT_WIDTH * 100)) -le $((width_96 * 160)) ]; then
  e2e_log "ok: the dialog is $REPORT_WIDTH px wide at 144 dpi, $width_96 px at 96"
else
  e2e_fail "the dialog is $REPORT_WIDTH px wide at 144 dpi, $width_96 px at 96: not half as wide again"
fi
e2e_step post-key-window "$dialog" escape
e2e_step wait-gone "$dialog" 5000
quorvil_close
standin_close

e2e_finish
