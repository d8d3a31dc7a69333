#!/usr/bin/env bash
# One Quorvil a Windows session. A second quorvil.exe, started while the first
#  - shows only its START JED box (no JED.App registered: the first is still starting, its main
#    window hidden), with the stand-in's window in front;
#  - is idle, its window behind the stand-in's;
#  - is minimized;
#  - is in the middle of a search (a press over two 12-vertex surfaces that never adjoin), and then
#    shows the press's box
# ends with status 0 and no window of its own, adds no object and no call to the stand-in's log, and
# the first's window (or its box) is in front, restored where it was minimized. The press's log, the
# second started during it, is the log of the same press run alone, line for line.
# Besides: two started at the same moment, exactly one runs; a first ended with taskkill /f (its mutex
# abandoned) lets the next start run; the window test's host takes no part (it runs beside a
# quorvil.exe, and a quorvil.exe runs beside it).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

# Every watch here ends when its program does; its limit is far above a loaded run (the presses take
# minutes on a busy machine), not a budget for the section.
export QUORVIL_WATCH_MS="${QUORVIL_WATCH_MS:-1800000}"
host="$E2E_BUILD/quorvil-window-host.exe"
[ -f "$host" ] || { e2e_log "missing $host: build the win64 preset first"; exit 2; }
main_front_class=QuorvilMainWindow

# The stand-in's window made the active one by a click on its map (which answers no click).
activate_standin() {
  local wid
  wid="$(xdotool search --name '^JED stand-in' | head -n 1)"
  [ -n "$wid" ] || { e2e_fail "no X window for the stand-in"; return 0; }
  xdotool mousemove --window "$wid" 150 150 click 1
  e2e_step wait-front "$STANDIN_CAPTION" 10000
}

# The stand-in's log as a digest, and its application objects made.
log_digest() { sha256sum <"$STANDIN_LOG" | cut -c1-16; }
apps_made() { grep -c '^create app ' "$STANDIN_LOG" || true; }

# A second quorvil.exe run to its end under the driver's watch ($1 says when, $2 names its watch's
# file): status 0, and no window of its own ever, shown or hidden.
second_start() {
  local watch="$E2E_TMP/second-$2.log" status=0
  e2e_driver run-watch "$E2E_BUILD/quorvil.exe" "$QUORVIL_WATCH_MS" >"$watch" || status=$?
  sed 's/^/    | /' "$watch" >&2
  e2e_expect "the watch of the second quorvil.exe ($1) ended normally" 0 "$status"
  e2e_expect "exit status of the second quorvil.exe ($1)" 0 "$(e2e_field "$(cat "$watch")" exit)"
  e2e_expect "windows of the second quorvil.exe ($1)" 0 "$(grep -c -E '^(shown|hidden): ' "$watch" || true)"
}

# Waits until the window in front is captioned $1 and of class $2; $3 says what that is.
expect_front() {
  e2e_step wait-front "$1" 10000
  e2e_expect "class of the window in front ($3)" "$2" "$(e2e_field "$E2E_OUT" class)"
}

# --- the first shows only its START JED box: nothing is registered as JED.App, the stand-in runs
# unregistered, so that another program's window can be in front
e2e_log "--- the first showing only its START JED box"
STANDIN_LOG="$E2E_TMP/unregistered.log"
"$E2E_WINE" "$E2E_STANDIN" "$(e2e_winpath "$E2E_LEVELS/demo.json")" /Log "$(e2e_winpath "$STANDIN_LOG")" \
  >>"$E2E_TMP/standin.out" 2>&1 </dev/null &
STANDIN_PID=$!
STANDIN_CAPTION="JED stand-in — $(jq -r .name "$E2E_LEVELS/demo.json")"
e2e_step wait-window "$STANDIN_CAPTION" 20000
QUORVIL_WATCH="$E2E_TMP/watch-box.log"
QUORVIL_WATCH_NAME=quorvil.exe
e2e_driver run-watch "$E2E_BUILD/quorvil.exe" "$QUORVIL_WATCH_MS" >"$QUORVIL_WATCH" &
QUORVIL_WATCH_PID=$!
e2e_step wait-box Quorvil 20000
e2e_expect "the first's box" "START JED (v9+) BEFORE USE" "$(e2e_field "$E2E_OUT" text)"
activate_standin
second_start "the first showing its START JED box" start-box
expect_front Quorvil "#32770" "after a second start over the START JED box"
e2e_step wait-box Quorvil 5000
e2e_expect "the first's box after the second start" "START JED (v9+) BEFORE USE" "$(e2e_field "$E2E_OUT" text)"
e2e_screenshot one_quorvil_start_box
e2e_step click-ok Quorvil
quorvil_wait_end "after OK on its START JED box"
e2e_expect "windows the first showed (its box alone)" 1 "$(e2e_field "$(cat "$QUORVIL_WATCH")" shown-count)"
e2e_expect "objects asked of the unregistered stand-in" 0 "$(apps_made)"
standin_close

# --- idle, then minimized
e2e_log "--- the first idle, then minimized"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/idle.log"
quorvil_start "$E2E_TMP/watch-idle.log"
e2e_step wait-text MoveBox "1 4" 10000
standin_wait_still
activate_standin
before="$(log_digest)"
second_start "the first idle" idle
expect_front "$E2E_MAIN_CAPTION" "$main_front_class" "after a second start beside an idle first"
e2e_expect "the stand-in's log after a second start beside an idle first" "$before" "$(log_digest)"

e2e_step minimize 10000
second_start "the first minimized" minimized
expect_front "$E2E_MAIN_CAPTION" "$main_front_class" "after a second start beside a minimized first"
e2e_step get-minimized
e2e_expect "the first's window after the second start" no "$(e2e_field "$E2E_OUT" minimized)"
e2e_screenshot one_quorvil_restored
e2e_expect "the stand-in's log after a second start beside a minimized first" "$before" "$(log_digest)"
e2e_expect "application objects made" 1 "$(apps_made)"
# The first works on: a press over the demo joins.
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000

# --- a first ended from outside leaves its mutex abandoned: the next start runs
e2e_log "--- the first ended with taskkill /f"
e2e_wine taskkill /f /im quorvil.exe >/dev/null || e2e_fail "taskkill /f found no quorvil.exe"
wait "$QUORVIL_WATCH_PID" || true
quorvil_start "$E2E_TMP/watch-after-kill.log"
e2e_expect "application objects made once the killed first's mutex was abandoned" 2 "$(apps_made)"
quorvil_close

# --- two at the same moment: exactly one runs
e2e_log "--- two started at the same moment"
e2e_driver run-watch "$E2E_BUILD/quorvil.exe" "$QUORVIL_WATCH_MS" >"$E2E_TMP/twin-1.log" &
twin_1=$!
e2e_driver run-watch "$E2E_BUILD/quorvil.exe" "$QUORVIL_WATCH_MS" >"$E2E_TMP/twin-2.log" &
twin_2=$!
e2e_step wait-window "$E2E_MAIN_CAPTION" 20000
twin_ended() { grep -q '^exit: ' "$E2E_TMP/twin-1.log" || grep -q '^exit: ' "$E2E_TMP/twin-2.log"; }
e2e_wait_until 600 0.1 twin_ended || e2e_fail "neither of two quorvil.exe started together ended"
e2e_step post-close
wait "$twin_1" || e2e_fail "the watch of the first of the two ended with a failure"
wait "$twin_2" || e2e_fail "the watch of the second of the two ended with a failure"
twins_ran=0
for twin in 1 2; do
  sed 's/^/    | /' "$E2E_TMP/twin-$twin.log" >&2
  e2e_expect "exit status of quorvil.exe number $twin of the two" 0 "$(e2e_field "$(cat "$E2E_TMP/twin-$twin.log")" exit)"
  if grep -qxF "shown: QuorvilMainWindow \"$E2E_MAIN_CAPTION\"" "$E2E_TMP/twin-$twin.log"; then
    twins_ran=$((twins_ran + 1))
  else
    e2e_expect "windows of the one of the two that did not run" 0 \
      "$(grep -c -E '^(shown|hidden): ' "$E2E_TMP/twin-$twin.log" || true)"
  fi
done
e2e_expect "of two started at the same moment, those that showed their window" 1 "$twins_ran"
e2e_expect "application objects made by the two" 3 "$(apps_made)"

# --- the window test's host takes no part: beside a quorvil.exe it shows its window, and a quorvil.exe
# started beside it runs
e2e_log "--- the window test's host"
two_main_windows() {
  [ "$(e2e_driver count-windows "$E2E_MAIN_CAPTION" | sed -n 's/^count: //p')" == 2 ]
}
quorvil_start "$E2E_TMP/watch-beside-host.log"
e2e_driver run-watch "$host" "$QUORVIL_WATCH_MS" >"$E2E_TMP/host-beside.log" &
host_watch=$!
e2e_wait_until 200 0.1 two_main_windows || e2e_fail "the window test's host showed no window beside quorvil.exe"
e2e_wine taskkill /im quorvil-window-host.exe >/dev/null || e2e_fail "taskkill found no window host"
wait "$host_watch" || e2e_fail "the watch of the window host ended with a failure"
e2e_expect "exit status of the window host beside quorvil.exe" 0 "$(e2e_field "$(cat "$E2E_TMP/host-beside.log")" exit)"
quorvil_close

e2e_driver run-watch "$host" "$QUORVIL_WATCH_MS" >"$E2E_TMP/host-first.log" &
host_watch=$!
e2e_step wait-window "$E2E_MAIN_CAPTION" 20000
QUORVIL_WATCH="$E2E_TMP/watch-host-first.log"
e2e_driver run-watch "$E2E_BUILD/quorvil.exe" "$QUORVIL_WATCH_MS" >"$QUORVIL_WATCH" &
QUORVIL_WATCH_PID=$!
e2e_wait_until 200 0.1 two_main_windows || e2e_fail "quorvil.exe showed no window beside the window test's host"
e2e_wine taskkill /im quorvil.exe >/dev/null || e2e_fail "taskkill found no quorvil.exe beside the host"
quorvil_wait_end "beside the window test's host, closed by taskkill"
e2e_wine taskkill /im quorvil-window-host.exe >/dev/null || e2e_fail "taskkill found no window host"
wait "$host_watch" || e2e_fail "the watch of the window host ended with a failure"
e2e_expect "exit status of the window host" 0 "$(e2e_field "$(cat "$E2E_TMP/host-first.log")" exit)"
standin_close

# --- mid-search: the same press alone, then with a second start during it and at its box
bench="$E2E_TMP/bench.json"
python3 "$E2E_ROOT/standin/levels/make_levels.py" bench "$bench" 12 6
trial_start='^sector\[2\]\.SetVertex'
# $1: alone or second. The press over the two 12-vertex surfaces, to its box "CANNOT MAKE A VALID
# ADJOIN"; the stand-in's window made the active one during it and over its box. Sets press_log.
press_run() {
  e2e_log "--- a press, $1"
  standin_start "$bench" "$E2E_TMP/press-$1.log"
  press_log="$STANDIN_LOG"
  quorvil_start "$E2E_TMP/watch-press-$1.log"
  e2e_step wait-text MoveBox "2 0" 10000
  e2e_step post-mouseup AdjoinButton left
  standin_wait_call "$trial_start" 600
  activate_standin
  if [ "$1" == second ]; then
    second_start "mid-search" mid-search
    local at_end
    at_end="$(standin_call_count)"
    e2e_step no-box Quorvil
    expect_front "$E2E_MAIN_CAPTION" "$main_front_class" "after a second start during the search"
    # Still searching after the second ended: the start came mid-search.
    standin_wait_count "$((at_end + 50))" 600
    e2e_expect "application objects made during the search" 1 "$(apps_made)"
  fi
  e2e_step wait-box Quorvil 600000
  e2e_expect "the press's box ($1)" "CANNOT MAKE A VALID ADJOIN" "$(e2e_field "$E2E_OUT" text)"
  standin_wait_still
  activate_standin
  if [ "$1" == second ]; then
    local at_box
    at_box="$(log_digest)"
    second_start "the first showing the press's box" press-box
    expect_front Quorvil "#32770" "after a second start over the press's box"
    e2e_step wait-box Quorvil 5000
    e2e_expect "the press's box after the second start" "CANNOT MAKE A VALID ADJOIN" "$(e2e_field "$E2E_OUT" text)"
    e2e_expect "the stand-in's log after a second start over the press's box" "$at_box" "$(log_digest)"
  fi
  e2e_step click-ok Quorvil
  e2e_step wait-gone Quorvil 10000
  quorvil_close
  standin_close
}
press_run alone
alone_log="$press_log"
press_run second
if cmp -s "$alone_log" "$press_log"; then
  e2e_log "ok: the press's log with a second start during it is the log of the press alone ($(wc -l <"$press_log") lines)"
else
  e2e_fail "the press's log with a second start during it differs from the press alone: $(diff "$alone_log" "$press_log" | head -n 4 | tr '\n' ' ')"
fi
e2e_finish
