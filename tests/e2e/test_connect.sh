#!/usr/bin/env bash
# quorvil.exe started beside a running standin-editor.exe connects to it out of process: its first
# calls read the version and the selection, its window opens with both boxes filled, it holds only
# the application object while idle, and it ends cleanly on WM_CLOSE. With nothing running, COM
# starts the registered stand-in itself. A level the stand-in cannot load is refused with the
# loader's message (naming the file and the place) and status 2.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

# --- a level that cannot be loaded: a box with the loader's message, then status 2
bad="$E2E_TMP/bad.json"
jq ". + {colour: 1}" "$E2E_LEVELS/demo.json" >"$bad"
standin_expect_refusal "a bad level (the box names the file and the place)" '*bad.json*/colour*' \
  "$E2E_STANDIN" "$(e2e_winpath "$bad")"

# --- connect
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/calls.log"
e2e_screenshot connect_standin
quorvil_start "$E2E_TMP/watch.log"
e2e_step wait-text StayBox "0 5" 10000
e2e_expect "StayBox (the current surface)" "0 5" "$(quorvil_text StayBox)"
e2e_expect "MoveBox (the multiselected surface)" "1 4" "$(quorvil_text MoveBox)"
e2e_screenshot connect_quorvil

expected_calls="app.Version()
app.MapMode=1
app.NMultiSelected(1)
app.GetCurSF(&0, &0)
app.GetSelectedSF(0, &0, &0)"
e2e_expect "the calls of the start, in order" "$expected_calls" "$(standin_calls)"
e2e_expect "GetCurSF gave back" "out(&0, &5)" "$(grep -o 'GetCurSF.*out([^)]*)' "$STANDIN_LOG" | grep -o 'out(.*)')"
grep -q '^create app ' "$STANDIN_LOG" || e2e_fail "the log shows no application object made"
e2e_expect "map mode in the stand-in's state" 1 "$(standin_state .map_mode)"
e2e_expect "references held while Quorvil runs (the application only)" 1 "$(standin_settled_refs)"
printf '%s\n' "--- call log" >&2
sed 's/^/    | /' "$STANDIN_LOG" >&2

quorvil_close
standin_close

# --- nothing running: COM starts the registered stand-in (-Embedding) with the demo level beside it
quorvil_start "$E2E_TMP/watch-embedding.log"
e2e_step wait-text MoveBox "1 4" 20000
e2e_expect "StayBox with a stand-in started by COM" "0 5" "$(quorvil_text StayBox)"
e2e_step wait-window "$STANDIN_CAPTION" 10000
e2e_screenshot connect_started_by_com
quorvil_close
# taskkill closes its window; once it no longer finds the process, the server has ended.
e2e_wine taskkill /im standin-editor.exe >/dev/null || e2e_fail "taskkill found no stand-in started by COM"
no_standin_left() { ! e2e_wine taskkill /im standin-editor.exe >/dev/null 2>&1; }
e2e_wait_until 30 0.2 no_standin_left || e2e_fail "the stand-in started by COM still runs after its window was closed"
e2e_finish
