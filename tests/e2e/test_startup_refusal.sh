#!/usr/bin/env bash
# With no JED.App registered, quorvil.exe shows exactly one box: caption "Quorvil", text
# "START JED (v9+) BEFORE USE", no icon, one OK button. After OK the program ends with status 0
# and no other window ever became visible (its main window was created but never shown).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_boot

# The driver starts the program and records every top-level window of it that becomes visible.
watch_log="$E2E_TMP/watch.log"
quorvil_watch "$watch_log"
watch_pid=$QUORVIL_WATCH_PID

e2e_step wait-box Quorvil 20000
box="$E2E_OUT"
e2e_expect "box caption" "Quorvil" "$(e2e_field "$box" caption)"
e2e_expect "box text" "START JED (v9+) BEFORE USE" "$(e2e_field "$box" text)"
e2e_expect "box icon" "none" "$(e2e_field "$box" icon)"
e2e_expect "box buttons" "OK" "$(e2e_field "$box" buttons)"
e2e_screenshot startup_refusal

e2e_step click-ok Quorvil
watch_status=0
wait "$watch_pid" || watch_status=$?
e2e_expect "watch ended normally" 0 "$watch_status"
watch="$(cat "$watch_log")"
printf '%s\n' "$watch" | sed 's/^/    | /' >&2

e2e_expect "exit status of quorvil.exe" 0 "$(e2e_field "$watch" exit)"
e2e_expect "number of windows that became visible" 1 "$(e2e_field "$watch" shown-count)"
e2e_expect "the window that became visible" '#32770 "Quorvil"' "$(e2e_field "$watch" shown)"
if printf '%s\n' "$watch" | grep -qxF "hidden: QuorvilMainWindow \"$E2E_MAIN_CAPTION\""; then
  e2e_log "ok: the main window existed during the create event and stayed hidden"
else
  e2e_fail "the main window was not seen as a hidden window of the program"
fi
e2e_finish
