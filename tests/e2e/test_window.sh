#!/usr/bin/env bash
# The real window, without an editor: quorvil-window-host.exe is built from the same window code as
# quorvil.exe and holds back only the start-up refusal, so the window stays up. Checked from outside:
# layout against the control table (at 96 and 144 dpi), the screen's colours and the logo's pixels,
# tab order, hints, caption mirroring, which keys and mouse buttons run handlers, that message boxes
# are owned by the window and disable it, that resizing moves no control, and that a close asked
# while a handler runs waits for it. Also the program file's icon, version information and manifest.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_boot
host="$E2E_BUILD/quorvil-window-host.exe"

# A message box with caption "Quorvil" comes, owned by the disabled main window; OK closes it and
# gives the window back. $1: what pressed it; $2: icon expected (none or present); $3: text or "".
expect_box() {
  e2e_step wait-box Quorvil 5000
  local box="$E2E_OUT"
  e2e_expect "$1: box icon" "$2" "$(e2e_field "$box" icon)"
  [ -z "$3" ] || e2e_expect "$1: box text" "$3" "$(e2e_field "$box" text)"
  [ -n "$(e2e_field "$box" text)" ] || e2e_fail "$1: the box has no text"
  e2e_expect "$1: box owner" "$E2E_MAIN_CAPTION" "$(e2e_field "$box" owner)"
  e2e_expect "$1: owner disabled while the box is up" "no" "$(e2e_field "$box" owner-enabled)"
  e2e_step click-ok Quorvil
  e2e_step wait-gone Quorvil 5000
  e2e_step is-enabled
  e2e_expect "$1: window enabled again after OK" "yes" "$(e2e_field "$E2E_OUT" enabled)"
}

e2e_step check-exe "$E2E_BUILD/quorvil.exe"

# --- 96 dpi ---------------------------------------------------------------------------------
quorvil_start "$E2E_TMP/watch96.log" "$host"
e2e_step check-layout "$host"
e2e_driver dump-window >"$E2E_ARTIFACTS/window_96dpi.txt"
e2e_screenshot window_96dpi
e2e_step tab-walk
e2e_step check-hints
address="$(printf '%s\n' "$E2E_OUT" | sed -n 's/^hint TolvaLinkPic: "\(.*\)"$/\1/p')"

# The driver names controls by their rows in the control table: a name not there is wrong use (2).
status=0
e2e_driver get-text StayBoxes >"$E2E_TMP/wrong-name.out" || status=$?
e2e_expect "driver status for a control the table does not have" 2 "$status"
e2e_expect "driver message for it" 'error: get-text: no control named "StayBoxes" in the control table (window/controls.def)' \
  "$(cat "$E2E_TMP/wrong-name.out")"

# SWAP exchanges the two letters (and the two boxes): a click, Enter and Space on it each run it.
stay="$(quorvil_text StaySelText)"
move="$(quorvil_text MoveSelText)"
[ "$stay" != "$move" ] || e2e_fail "the two selection letters start equal ('$stay')"
e2e_step post-click SwapButton
e2e_step wait-text StaySelText "$move" 5000
e2e_expect "after clicking SWAP, the other letter" "$stay" "$(quorvil_text MoveSelText)"
e2e_step post-key SwapButton return
e2e_step wait-text StaySelText "$stay" 5000
e2e_step post-key SwapButton space
e2e_step wait-text StaySelText "$move" 5000

# Space and Enter on ADJOIN run nothing. SWAP, pressed after them, shows they left no handler
# running and no box: had one started, its box would be up and SWAP would be refused.
e2e_step post-key AdjoinButton space
e2e_step post-key AdjoinButton return
e2e_step post-click SwapButton
e2e_step wait-text StaySelText "$stay" 5000
e2e_step no-box Quorvil

# A single click on the logo does nothing (SWAP after it runs); a double click opens the web page,
# which this host shows in a box instead of asking the shell.
e2e_step post-click TolvaLinkPic
e2e_step post-click SwapButton
e2e_step wait-text StaySelText "$move" 5000
e2e_step no-box Quorvil
e2e_step post-dblclick TolvaLinkPic
expect_box "double click on the logo" none "OpenDocument $address"
e2e_step post-click SwapButton
e2e_step wait-text StaySelText "$stay" 5000

# Every mouse button released over ADJOIN runs its handler: with no surfaces chosen it says so.
for button in left right middle; do
  e2e_step post-mouseup AdjoinButton "$button"
  expect_box "ADJOIN, $button button up" none "CANNOT ADJOIN SURFACES IN THE SAME SECTOR"
done

# CLEAR calls the editor; with none linked the error report has the stop icon.
e2e_step post-click ClearButton
expect_box "CLEAR" present ""

# Check boxes tick and untick.
e2e_step get-check CSCBox
e2e_expect "CSCBox at start" checked "$(e2e_field "$E2E_OUT" check)"
e2e_step post-click CSCBox
e2e_step wait-check CSCBox unchecked 5000
e2e_step post-click CSCBox
e2e_step wait-check CSCBox checked 5000

# Resizing and maximising move no control (without a window manager a maximised window's pixels
# are not on the screen, so only its controls' places are read then).
e2e_step resize 420 330
e2e_step check-controls "$host"
e2e_step maximize
e2e_step check-controls "$host"

# A close asked while ADJOIN's message is up waits for the handler; then the window goes.
# The check box clicked after it shows the close has been handled by then.
e2e_step post-mouseup AdjoinButton left
e2e_step wait-box Quorvil 5000
e2e_step post-close
e2e_step post-click CSCBox
e2e_step wait-check CSCBox unchecked 5000
e2e_step wait-box Quorvil 0
e2e_step wait-window "$E2E_MAIN_CAPTION" 0
e2e_step click-ok Quorvil
quorvil_wait_end "after the deferred close"

# --- 144 dpi: every position, size and font grows by half -------------------------------------
e2e_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
quorvil_start "$E2E_TMP/watch144.log" "$host"
e2e_step check-layout "$host"
e2e_expect "DPI seen" 144 "$(e2e_field "$E2E_OUT" dpi)"
e2e_driver dump-window >"$E2E_ARTIFACTS/window_144dpi.txt"
e2e_screenshot window_144dpi
quorvil_close

e2e_finish
