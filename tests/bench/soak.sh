#!/usr/bin/env bash
# Soak benchmark: one quorvil.exe under Wine against the stand-in editor out of process, for a long
# session of presses and clicks in a row, reading what the program's process holds as it goes.
# Not part of the test command.
#
#   bash tests/bench/soak.sh [actions]     default 300 actions; builds the win64 preset first
#
#   QUORVIL_E2E_NO_BUILD=1        use build/win64 as it is
#   QUORVIL_SOAK_FAIL_EVERY=k     the stand-in fails every k-th call (/FailEvery; default 1301, 0: never)
#   QUORVIL_SOAK_EVERY=n          read the figures every n actions (default 50)
#   SOAK_TRACE=1                  print every driver command as it is sent, with the time
#
# The level (standin/levels/make_levels.py soak) has a fresh pair of cubes for every other round. A round: the pair's
# facing sides (every other round joined, then DONE -> ADJOIN), "already adjoined" for either role
# (SWAP), a free surface with a joined one, two surfaces of one sector, then by turns: the far side
# of a joined cube (no valid adjoin) and Esc during a search over two 16-vertex caps ("ADJOIN
# CANCELLED"); the L prism (the four convexity messages, CONVEX SECTOR unticked and ticked again);
# two vertex counts and Esc again; the bent cube (the two planarity messages); and last CLEAR, then
# REFRESH with nothing multiselected. Each pair is picked in the stand-in's window (driver choose)
# and read by Quorvil's REFRESH; every message box is read and closed with the driver's click-ok.
# The stand-in's injected failures land wherever their call number falls and end that action with
# the program's error report instead. One driver process serves the whole session (driver serve).
#
# Before the first action, after the first press of ADJOIN and every n actions it reads, from
# quorvil.exe's process, the private memory, GDI and USER objects, kernel handles, windows and
# threads (driver proc-stats), and the stand-in's live references once its log is still: only the
# objects Quorvil keeps, the application object at the start, then also the two sectors and two
# surfaces of the last ADJOIN. It prints a table, the outcomes and a verdict, and keeps them in
# build/e2e-artifacts/soak.txt (the stand-in's call log beside it, gzipped).
# Exit status: 0 flat, 1 growth or a session that went wrong, 2 could not run.
# shellcheck disable=SC2317  # the conditions are called through await

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
TARGET="${1:-300}"
EVERY="${QUORVIL_SOAK_EVERY:-50}"
FAIL_EVERY="${QUORVIL_SOAK_FAIL_EVERY:-1301}"
MEMORY_SLACK_KB=64  # about the steps in which Wine's heap commits memory

if [ "${QUORVIL_E2E_NO_BUILD:-0}" != 1 ]; then
  (cd "$root" && cmake --preset win64 >/dev/null &&
    cmake --build --preset win64 -j2 --target quorvil standin-editor quorvil-driver >/dev/null) ||
    { echo "soak: the win64 build failed" >&2; exit 2; }
fi

source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/standin_lib.sh"
set +e  # a step that goes wrong is counted and reported, not a reason to stop in the middle
e2e_boot
# Without a window manager, Wine's X11 driver waits 2 s for one to withdraw every managed window it
# hides, each message box included; unmanaged windows are hidden at once.
e2e_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null ||
  e2e_log "cannot make Wine's windows unmanaged: every closed box will cost 2 s"

# --- the level and where its surfaces are in the stand-in's list
PAIRS=$((TARGET / 34 + 2))
LEVEL="$E2E_TMP/soak-level.json"
python3 "$root/standin/levels/make_levels.py" soak "$PAIRS" "$LEVEL" || { e2e_log "cannot write the level"; exit 2; }
LONG=$((2 * PAIRS))
L_PRISM=$((LONG + 2))
BENT=$((LONG + 3))
mapfile -t SURFACES < <(jq '.sectors[] | .surfaces | length' "$LEVEL")
FIRST_ROW=(0)
for ((s = 0; s < ${#SURFACES[@]}; s++)); do FIRST_ROW+=($((FIRST_ROW[s] + SURFACES[s]))); done

# The driver, one process for the whole session (driver serve): `drive <command> [arguments]` leaves
# what the command printed in OUT and answers its exit status.
mkfifo "$E2E_TMP/drive-in" "$E2E_TMP/drive-out"
"$E2E_WINE" "$E2E_BUILD/quorvil-driver.exe" serve <"$E2E_TMP/drive-in" >"$E2E_TMP/drive-out" \
  2>>"$E2E_TMP/wine-stderr.log" &
exec {DRIVE_IN}>"$E2E_TMP/drive-in" {DRIVE_OUT}<"$E2E_TMP/drive-out"
drive() {
  local IFS=$'\t' line
  [ -n "${SOAK_TRACE:-}" ] && printf '%s drive %s\n' "$(date +%s.%N)" "$*" >&2
  printf '%s\n' "$*" >&"$DRIVE_IN"
  OUT=""
  while IFS= read -r -t 300 line <&"$DRIVE_OUT"; do
    line="${line%$'\r'}"
    [[ "$line" == "end: "* ]] && return "${line#end: }"
    OUT+="$line"$'\n'
  done
  e2e_fail "the driver stopped answering ($*)"
  exit 1
}

STANDIN_ARGS=()
[ "$FAIL_EVERY" -gt 0 ] && STANDIN_ARGS=(/FailEvery "$FAIL_EVERY")
standin_start "$LEVEL" "$E2E_TMP/calls.log" "${STANDIN_ARGS[@]}"
QUORVIL_WATCH_MS=3600000 quorvil_start "$E2E_TMP/watch.log"
e2e_step wait-text MoveBox "1 4" 20000

# What the program shows, as the session has left it.
STAY_TEXT="0 5"
MOVE_TEXT="1 4"
CAPTION=ADJOIN
declare -A TICKED=([CSCBox]=checked [CSFBox]=checked [PSFBox]=checked)
ACTIONS=0
declare -A OUTCOMES
TABLE=()
SESSION_FAULTS=0
START_SECONDS=$SECONDS

soak_fault() {
  e2e_fail "$*"
  SESSION_FAULTS=$((SESSION_FAULTS + 1))
}

# --- the stand-in's log
log_lines() { wc -l <"$STANDIN_LOG"; }
# The call lines after line $1 of the log.
calls_since() { tail -n +"$(($1 + 1))" "$STANDIN_LOG" | grep '^call '; }
last_call() { tail -n 30 "$STANDIN_LOG" | grep '^call ' | tail -n 1; }
failed() { [[ "$1" == *" -> error: "* ]]; }

# --- message boxes
box_up() { ! drive no-box Quorvil; }

# Reads the box, closes it with click-ok and records its text as the action's outcome.
close_box() {
  local text icon
  drive wait-box Quorvil 3000
  text="$(e2e_field "$OUT" text)"
  icon="$(e2e_field "$OUT" icon)"
  drive click-ok Quorvil || soak_fault "click-ok found no box"
  drive wait-gone Quorvil 10000 || soak_fault "the box \"$text\" is still open"
  text="${text//$'\r'/\\r}"
  if [ "$icon" == present ]; then
    [[ "$text" == *"injected failure"* ]] && text="error report: injected failure" || text="error report: $text"
  fi
  OUTCOME="$text"
}

# Waits until the action's handler has ended: a box (read and closed), or the condition $1 (a command)
# holding; fails after $2 seconds.
await() {
  local condition="$1" limit=$((SECONDS + ${2:-60}))
  OUTCOME=""
  while [ "$SECONDS" -lt "$limit" ]; do
    if box_up; then
      close_box
      return 0
    fi
    if $condition; then
      OUTCOME=ok
      return 0
    fi
    sleep 0.05
  done
  OUTCOME=timeout
  soak_fault "action $ACTIONS did not end within ${2:-60} s"
  return 1
}

record() {
  OUTCOMES["$1: $OUTCOME"]=$((${OUTCOMES["$1: $OUTCOME"]:-0} + 1))
  printf '[soak] %3d %-16s %-50s %3d s\n' "$ACTIONS" "$1" "$OUTCOME" $((SECONDS - START_SECONDS)) >&2
  # The figures after the first press of ADJOIN (the session's second action), then every n.
  if [ "$ACTIONS" -eq 2 ] || [ $((ACTIONS % EVERY)) -eq 0 ]; then figures; fi
  return 0
}

more() { [ "$ACTIONS" -lt "$TARGET" ]; }

# --- the actions
# REFRESH, expecting the stand-in's selection "$1" (stay) and "$2" (move); with nothing multiselected
# the box comes instead.
# One action: a click of button $1 with the log's length marked, then `await $2`.
click_action() {
  ACTIONS=$((ACTIONS + 1))
  MARK="$(log_lines)"
  drive post-click "$1"
  await "$2"
}

refresh_ended() { local n; n="$(calls_since "$MARK" | sed -n 4p)"; [ -n "$n" ] && ! failed "$n"; }
refresh() {
  more || return 0
  click_action RefreshButton refresh_ended
  if [ "$OUTCOME" == ok ]; then
    STAY_TEXT="$1"
    MOVE_TEXT="$2"
  fi
  record REFRESH
}

swap_ended() { drive wait-text StayBox "$MOVE_TEXT" 200; }
swap() {
  more || return 0
  click_action SwapButton swap_ended
  if [ "$OUTCOME" == ok ]; then
    local was="$STAY_TEXT"
    STAY_TEXT="$MOVE_TEXT"
    MOVE_TEXT="$was"
  fi
  record SWAP
}

clear_ended() { local n; n="$(calls_since "$MARK" | sed -n 7p)"; [ -n "$n" ] && ! failed "$n"; }
clear_all() {
  more || return 0
  click_action ClearButton clear_ended
  record CLEAR
}

tick() {
  more || return 0
  ACTIONS=$((ACTIONS + 1))
  local want=checked
  [ "${TICKED[$1]}" == checked ] && want=unchecked
  drive post-click "$1"
  if drive wait-check "$1" "$want" 5000; then
    TICKED[$1]="$want"
    OUTCOME="$want"
  else
    OUTCOME="still ${TICKED[$1]}"
    soak_fault "check box $1 did not turn $want"
  fi
  record "CHECK $1"
}

# A press whose adjoin was made: the editor's adjoin command, the stay surface's adjoin read back as
# made, and the redraw after it finished (its last call, UpdateMap).
adjoined() {
  local last
  last="$(last_call)"
  [[ "$last" == "call app.UpdateMap() -> "* ]] && ! failed "$last" || return 1
  calls_since "$MARK" | grep -A1 '^call app\.SendKey(0, 65) -> ' | grep -q -E '\.GetAdjoinSC\(\) -> 32-bit integer [0-9]'
}
caption_adjoin() { drive wait-text AdjoinButton ADJOIN 200; }
search_started() { calls_since "$MARK" | grep -q '^call sector\[[0-9]*\]\.SetVertex'; }

# ADJOIN; with "escape", Esc is posted to the window once the search has begun.
adjoin() {
  more || return 0
  ACTIONS=$((ACTIONS + 1))
  MARK="$(log_lines)"
  drive post-mouseup AdjoinButton left
  if [ "$CAPTION" == DONE ]; then
    await caption_adjoin
    [ "$OUTCOME" == ok ] && CAPTION=ADJOIN && OUTCOME="DONE -> ADJOIN"
    record ADJOIN
    return 0
  fi
  local what=ADJOIN
  if [ "${1:-}" == escape ]; then
    what="ADJOIN + Esc"
    local limit=$((SECONDS + 30))
    until search_started || box_up || [ "$SECONDS" -ge "$limit" ]; do sleep 0.05; done
    search_started && drive post-key AdjoinButton escape
  fi
  await adjoined 120
  [ "$OUTCOME" == ok ] && OUTCOME=DONE
  # A press that made its adjoin and then failed in the redraw after it ends with the error report
  # and the caption DONE: the caption is read back.
  drive get-text AdjoinButton
  CAPTION="$(e2e_field "$OUT" text)"
  record "$what"
}

# --- picking in the stand-in's window: the current surface $1 $2, the multiselection $3 $4 alone.
# As a user would with its controls (named in standin/window/window_layout.h): Clear, the move surface's
# row, Multiselect, the stay surface's row; the driver sends each the notification a click sends.
row_of() { echo $((FIRST_ROW[$1] + $2)); }
pick() {
  local want="[[$1,$2],[[$3,$4]]]" ok=1
  if [ "$(standin_state .multiselected)" != "[[$3,$4]]" ]; then
    drive choose "$STANDIN_CAPTION" Clear &&
      drive choose "$STANDIN_CAPTION" SurfaceList "$(row_of "$3" "$4")" &&
      drive choose "$STANDIN_CAPTION" Multiselect || ok=0
  fi
  if [ "$(standin_state .current)" != "[$1,$2]" ]; then
    drive choose "$STANDIN_CAPTION" SurfaceList "$(row_of "$1" "$2")" || ok=0
  fi
  [ "$ok" -eq 1 ] || soak_fault "the stand-in's window refused the pick $want: $OUT"
  local got
  got="$(standin_state '[.current, .multiselected]')"
  [ "$got" == "$want" ] || soak_fault "picked $want, the stand-in shows $got"
}
pick_refresh() {
  more || return 0
  pick "$@"
  refresh "$1 $2" "$3 $4"
}

# --- the figures
# Private memory: Windows' PrivateUsage; where the system leaves it 0 (Wine does), the private
# regions the process has committed, summed by the driver with VirtualQueryEx. Pagefile: Windows'
# PagefileUsage, the same commit charge on Windows; under Wine the process's anonymous resident and
# swapped memory (/proc's RssAnon + VmSwap).
PRIVATE_FROM=PrivateUsage
figures() {
  local refs private
  refs="$(standin_settled_refs)"
  drive proc-stats quorvil.exe
  field() { local v; v="$(e2e_field "$OUT" "$1")"; [[ "$v" =~ ^[0-9]+$ ]] && echo "$v" || echo 0; }
  private="$(field private)"
  if [ "$private" -eq 0 ]; then
    private="$(field committed)"
    PRIVATE_FROM="committed private regions (PrivateUsage is 0)"
  fi
  local row
  row="$ACTIONS $((private / 1024)) $(($(field pagefile) / 1024)) $(field gdi) $(field user)"
  row+=" $(field handles) $(field windows) $(field threads) ${refs:-?}"
  # The stand-in's own memory, for comparison: it keeps every object it ever handed out (to catch a
  # release too many), so it grows with the calls that answer objects.
  drive proc-stats standin-editor.exe
  local standin
  standin="$(field private)"
  [ "$standin" -gt 0 ] || standin="$(field committed)"
  TABLE+=("$row $((standin / 1024)) $((SECONDS - START_SECONDS))")
  e2e_log "figures after $ACTIONS actions: ${TABLE[-1]}"
}

# --- the session
figures
round=0
while more; do
  if [ $((round / 2)) -ge "$PAIRS" ]; then
    soak_fault "the level has no fresh pair left after $round rounds"
    break
  fi
  # A fresh pair every other round, joined; the round after it finds that pair joined.
  a=$((2 * (round / 2)))
  b=$((a + 1))
  pick_refresh "$a" 5 "$b" 4 # the facing sides
  if [ $((round % 2)) -eq 0 ]; then
    adjoin
    adjoin # DONE -> ADJOIN
  fi
  adjoin # stay already adjoined
  swap
  adjoin # the other one, as the stay surface, already adjoined
  swap
  pick_refresh "$a" 4 "$b" 4 # a free stay surface, the move surface adjoined
  adjoin
  pick_refresh "$a" 4 "$a" 3 # one sector
  adjoin
  case $((round % 4)) in
    0)
      pick_refresh "$a" 0 "$b" 5 # the far side onto the bottom: no pairing keeps cube b convex
      adjoin
      pick_refresh "$LONG" 1 $((LONG + 1)) 0 # 16-vertex caps
      adjoin escape
      ;;
    1)
      pick_refresh "$L_PRISM" 0 "$a" 0 # the L's end: neither it nor its sector convex
      adjoin
      tick CSCBox
      adjoin
      swap
      adjoin
      tick CSCBox
      adjoin
      swap
      ;;
    2)
      pick_refresh "$LONG" 1 "$a" 0 # 16 vertices and 4
      adjoin
      pick_refresh "$LONG" 1 $((LONG + 1)) 0
      adjoin escape
      ;;
    3)
      pick_refresh "$BENT" 1 "$a" 0 # the raised top: convex, not planar
      tick CSCBox
      adjoin
      swap
      adjoin
      tick CSCBox
      swap
      ;;
  esac
  clear_all
  refresh "$STAY_TEXT" "$MOVE_TEXT" # nothing multiselected
  round=$((round + 1))
done
[ $((ACTIONS % EVERY)) -eq 0 ] || figures
ELAPSED=$((SECONDS - START_SECONDS))

# --- the report
report="$E2E_ARTIFACTS/soak.txt"
{
  failing="one call in $FAIL_EVERY"
  [ "$FAIL_EVERY" -gt 0 ] || failing="no call"
  echo "Soak: $ACTIONS actions in $ELAPSED s ($round rounds); the stand-in failed $failing"
  echo "($(grep -c '^call .* -> error: injected failure' "$STANDIN_LOG") injected failures in $(grep -c '^call ' "$STANDIN_LOG") calls)."
  echo
  printf '| action | private KB | pagefile KB | GDI | USER | handles | windows | threads | stand-in refs | stand-in private KB | s |\n'
  printf '|---|---|---|---|---|---|---|---|---|---|---|\n'
  shown() { [ "$1" -gt 0 ] && echo "$1" || echo "n/c"; }
  for row in "${TABLE[@]}"; do
    read -r n private pagefile gdi user handles windows threads refs standin seconds <<<"$row"
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$n" "$private" "$pagefile" \
      "$(shown "$gdi")" "$(shown "$user")" "$(shown "$handles")" "$windows" "$threads" "$refs" "$standin" "$seconds"
  done
  echo
  echo "private KB: $PRIVATE_FROM. pagefile KB: PagefileUsage (under Wine: RssAnon + VmSwap)."
  echo "n/c: not counted here (the system answers 0). windows: the process's windows, counted from outside."
  echo
  echo "Outcomes:"
  for key in "${!OUTCOMES[@]}"; do printf '  %4d  %s\n' "${OUTCOMES[$key]}" "$key"; done | sort -k2
  # Every outcome the session is made to reach; an injected failure may take the place of one.
  missing=()
  for wanted in DONE "DONE -> ADJOIN" "CANNOT ADJOIN SURFACES IN THE SAME SECTOR" "STAY SECTOR IS NOT CONVEX" \
    "MOVE SECTOR IS NOT CONVEX" "STAY SURFACE IS NOT CONVEX" "MOVE SURFACE IS NOT CONVEX" \
    "STAY SURFACE IS NOT PLANAR" "MOVE SURFACE IS NOT PLANAR" "STAY SURFACE IS ALREADY ADJOINED" \
    "MOVE SURFACE IS ALREADY ADJOINED" 'BOTH SURFACES MUST HAVE\rSAME NUMBER OF VERTICIES' \
    "CANNOT MAKE A VALID ADJOIN" "ADJOIN CANCELLED" "MULTISELECT A SURFACE TO MOVE AND REFRESH" \
    "error report: injected failure"; do
    seen=0
    for key in "${!OUTCOMES[@]}"; do [ "${key#*: }" == "$wanted" ] && seen=1; done
    [ "$seen" -eq 1 ] || missing+=("$wanted")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    printf 'Not reached this time:'
    printf ' "%s"' "${missing[@]}"
    printf '\n'
  fi
} >"$report"

# --- the verdict: flat from the first figures after the first round on, the stand-in holding 5
verdict=0
reasons=()
read -r _ _ _ _ _ _ _ _ r0 _ _ <<<"${TABLE[0]}"
[ "$r0" == 1 ] || reasons+=("the stand-in held $r0 references before the first action, not 1")
# The baseline: the figures after the first press.
# Private memory is compared with the first figures of as many threads: Wine's COM sends each call
# out of process from a thread-pool worker, and a second worker (started when the machine is busy,
# ended after a while idle) brings a stack of about 3 MB with it.
read -r _ _ _ g1 u1 h1 w1 t1 _ _ _ <<<"${TABLE[1]}"
declare -A FIRST_AT_THREADS
for row in "${TABLE[@]:1}"; do
  read -r n p _ g u h w t r _ _ <<<"$row"
  [ -n "${FIRST_AT_THREADS[$t]:-}" ] || FIRST_AT_THREADS[$t]="$p $n"
  read -r base base_n <<<"${FIRST_AT_THREADS[$t]}"
  [ "$r" == 5 ] || reasons+=("after $n actions the stand-in held $r references, not 5")
  [ "$g" -le "$g1" ] || reasons+=("GDI objects grew from $g1 to $g after $n actions")
  [ "$u" -le "$u1" ] || reasons+=("USER objects grew from $u1 to $u after $n actions")
  [ "$h" -le "$h1" ] || reasons+=("handles grew from $h1 to $h after $n actions")
  [ "$w" -le "$w1" ] || reasons+=("windows grew from $w1 to $w after $n actions")
  [ "$t" -le $((t1 + 1)) ] || reasons+=("threads grew from $t1 to $t after $n actions")
  [ "$p" -le $((base + MEMORY_SLACK_KB)) ] ||
    reasons+=("private memory grew from $base KB (action $base_n, $t threads) to $p KB after $n actions")
done
[ "$SESSION_FAULTS" -eq 0 ] || reasons+=("$SESSION_FAULTS step(s) of the session went wrong")
if [ "${#reasons[@]}" -eq 0 ]; then
  echo "Verdict: flat. Nothing grew beyond the first press (private memory at each thread count); the stand-in held only the five objects Quorvil keeps." >>"$report"
else
  verdict=1
  { echo "Verdict: NOT flat."; printf '  %s\n' "${reasons[@]}"; } >>"$report"
fi
cat "$report"
gzip -c "$STANDIN_LOG" >"$E2E_ARTIFACTS/soak-calls.log.gz"
e2e_log "report: build/e2e-artifacts/soak.txt; the stand-in's call log: build/e2e-artifacts/soak-calls.log.gz"

printf 'quit\n' >&"$DRIVE_IN"
quorvil_close
standin_close
[ "$verdict" -eq 0 ] && [ "$E2E_FAILURES" -eq 0 ] && exit 0
exit 1
