#!/usr/bin/env bash
# The fast search under Wine, against the stand-in out of process.
#  - Never set (no HKCU\Software\Quorvil\FastSearch): the system menu ends with a separator,
#    "Fast search", unticked, and "Search report..."; a press on the demo is the default's, every call after its own lookup,
#    joining at the fifth pairing. WM_SYSCOMMAND with the item's id ticks and unticks it and writes
#    the DWORD 1 and 0; with 0 the press is the same as with nothing, line for line in the stand-in's log.
#  - Ticked, it is remembered across a restart, and a press over third-rotation.json (the default
#    joins at its seventh pairing) joins at its first, reading the stay surface once and asking each
#    name of the objects it holds once.
#  - During a fast search of two 24-vertex surfaces that never adjoin the item is greyed and a
#    toggle is ignored; the press makes the calls counted for it, fetches each of the move sector's
#    surfaces once and releases them after its last call.
#  - A value that is not the DWORD 1 (the text "1", the DWORD 2) starts unticked.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
[ -f "$E2E_BUILD/quorvil-menu-hook.dll" ] || { e2e_log "missing quorvil-menu-hook.dll: build the win64 preset"; exit 2; }
e2e_boot

settings='HKCU\Software\Quorvil'
# The remembered value as "TYPE DATA" (e.g. "REG_DWORD 0x1"); empty when there is none.
remembered() {
  e2e_wine reg query "$settings" /v FastSearch 2>/dev/null | awk '$1 == "FastSearch" { print $2, $3 }' || true
}

# Reads the item and checks its text and place; $1 the check expected, $2 greyed (yes or no), $3 what.
expect_item() {
  e2e_step get-fast-search
  e2e_expect "the item $3" found "$(e2e_field "$E2E_OUT" item)"
  e2e_expect "its text" "Fast search" "$(e2e_field "$E2E_OUT" text)"
  e2e_expect "its place" "not last, below a separator" "$(e2e_field "$E2E_OUT" place)"
  e2e_expect "its check $3" "$1" "$(e2e_field "$E2E_OUT" check)"
  e2e_expect "greyed $3" "$2" "$(e2e_field "$E2E_OUT" greyed)"
}

# The stand-in's log from the press's first lookup (of Level) on.
press_log() { sed -n '/GetIDsOfNames("Level")/,$p' "$STANDIN_LOG"; }
press_calls() { press_log | sed -n 's/^call \(.*\) -> .*/\1/p'; }

# How many calls of the press are not right after the lookup of their own name on their own receiver.
calls_without_their_lookup() {
  press_log | python3 -c '
import re, sys
last, bad = None, 0
for line in sys.stdin:
    lookup = re.match(r"lookup (.*)\.GetIDsOfNames\(\"(\w+)\"\)", line)
    call = re.match(r"call (.*?)\.(\w+)\(", line)
    if lookup:
        last = lookup.group(1) + "." + lookup.group(2)
    elif call:
        bad += call.group(1) + "." + call.group(2) != last
        last = None
print(bad)'
}

# --- never set: unticked, the default press; ticked and unticked by WM_SYSCOMMAND
e2e_log "--- nothing remembered"
e2e_expect "the value before anything is set" "" "$(remembered)"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/default.log"
quorvil_start "$E2E_TMP/watch-default.log"
e2e_step wait-text MoveBox "1 4" 10000
expect_item unchecked no "when never set"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
standin_wait_state '[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]' 50 '[[1,4],[0,5]]'
e2e_expect "calls of the default press not right after their own lookup" 0 "$(calls_without_their_lookup)"
e2e_expect "pairings tried by the default press (each reads the stay surface's first corner)" 5 \
  "$(press_calls | grep -c '^surface\[0,5\]\.GetVertex(0)$')"
for step in "checked 0x1" "unchecked 0x0" "checked 0x1" "unchecked 0x0"; do
  read -r check value <<<"$step"
  e2e_step post-fast-search
  expect_item "$check" no "after WM_SYSCOMMAND"
  e2e_expect "the value written" "REG_DWORD $value" "$(remembered)"
done
quorvil_close
standin_close
default_log="$STANDIN_LOG"

# --- remembered 0: the same press, line for line; then ticked
e2e_log "--- remembered 0"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/zero.log"
quorvil_start "$E2E_TMP/watch-zero.log"
e2e_step wait-text MoveBox "1 4" 10000
expect_item unchecked no "with the DWORD 0"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
e2e_step post-fast-search
quorvil_close
standin_close
if cmp -s "$default_log" "$STANDIN_LOG"; then
  e2e_log "ok: the press with the DWORD 0 is the press with nothing remembered, line for line"
else
  e2e_fail "the press with the DWORD 0 differs from the press with nothing remembered"
  diff "$default_log" "$STANDIN_LOG" | head -n 10 >&2 || true
fi
e2e_expect "the value written" "REG_DWORD 0x1" "$(remembered)"

# --- remembered 1 across the restart: the fast press joins at its first pairing
e2e_log "--- remembered 1"
standin_start "$E2E_LEVELS/third-rotation.json" "$E2E_TMP/fast.log"
quorvil_start "$E2E_TMP/watch-fast.log"
e2e_step wait-text MoveBox "1 4" 10000
expect_item checked no "after the restart"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
standin_wait_state '[.sectors[0].surfaces[5].adjoin, .sectors[1].surfaces[4].adjoin]' 50 '[[1,4],[0,5]]'
e2e_expect "pairings tried by the fast press (each sends the editor's adjoin command once)" 1 \
  "$(press_calls | grep -c '^app\.SendKey(0, 65)$')"
e2e_expect "reads of the stay surface's first corner" 1 "$(press_calls | grep -c '^surface\[0,5\]\.GetVertex(0)$')"
e2e_expect "reads of the move surface's corners (the snapshot's)" 4 "$(press_calls | grep -c '^surface\[1,4\]\.GetVertex(')"
# The application, the two sectors and the stay surface are each one object for the whole press.
e2e_expect "names looked up twice on an object held through the press" "" \
  "$(press_log | grep -E '^lookup (app|sector\[[01]\]|surface\[0,5\])\.' | sed 's/ refs=.*//' | sort | uniq -d)"
e2e_expect "references held after the fast press" 5 "$(standin_settled_refs)"
quorvil_close
standin_close

# --- during a search: greyed, and a toggle is ignored; the calls counted
e2e_log "--- during a fast search"
n=24
surfaces=6
python3 "$E2E_ROOT/standin/levels/make_levels.py" bench "$E2E_TMP/never.json" "$n" "$surfaces"
standin_start "$E2E_TMP/never.json" "$E2E_TMP/never.log"
quorvil_start "$E2E_TMP/watch-never.log"
e2e_step wait-text MoveBox "2 0" 10000
e2e_step post-mouseup AdjoinButton left
standin_wait_call '^sector\[2\]\.SetVertex' 300
expect_item checked yes "during the search"
e2e_step post-fast-search
e2e_step wait-box Quorvil 300000
e2e_expect "the message after the fast search" "CANNOT MAKE A VALID ADJOIN" "$(e2e_field "$E2E_OUT" text)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
expect_item checked no "after the search (the toggle during it ignored)"
e2e_expect "the value after the search" "REG_DWORD 0x1" "$(remembered)"
# Before the trials 16 calls, the snapshot's 2n and the stay surface's 2n; each trial n + 3S + 8, the
# first also the move sector's surface count and its S surfaces; then one restore, n + S + 4.
e2e_expect "calls of the fast press" \
  "$((16 + 4 * n + 2 * n * (n + 3 * surfaces + 8) + surfaces + 1 + n + surfaces + 4))" "$(press_calls | wc -l)"
# Held through the press, 26 names in all; the move sector's surfaces 3 each, and UpdateSector once.
e2e_expect "lookups of the fast press" "$((26 + 3 * surfaces + 1))" "$(press_log | grep -c '^lookup ')"
e2e_expect "the move sector's surfaces fetched, each once" "$(seq -f 'sector[2].GetSurface(%g)' 0 $((surfaces - 1)))" \
  "$(press_calls | grep '^sector\[2\]\.GetSurface(' | grep -v '(&')"
e2e_expect "its surface count asked" 1 "$(press_calls | grep -c '^sector\[2\]\.NSurfaces()$')"
# Released once each after the press's last call, the last fetched first.
e2e_expect "the move sector's surfaces released after the last call" \
  "$(seq -f 'release surface[2,%g]' $((surfaces - 1)) -1 0)" \
  "$(press_log | sed -n '/^call app\.UpdateMap/h; /^call app\.UpdateMap/!H; ${x;p}' | sed -n 's/^\(release surface\[2,[0-9]*\]\) .*/\1/p')"
quorvil_close
standin_close

# --- values that are not the DWORD 1 are off
e2e_log "--- other values"
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/values.log"
for value in "REG_SZ 1" "REG_DWORD 2"; do
  read -r type data <<<"$value"
  e2e_wine reg add "$settings" /v FastSearch /t "$type" /d "$data" /f >/dev/null || e2e_fail "reg add $value"
  quorvil_start "$E2E_TMP/watch-value.log"
  expect_item unchecked no "with $value"
  e2e_step post-fast-search
  expect_item checked no "ticked after $value"
  e2e_expect "the value written over $value" "REG_DWORD 0x1" "$(remembered)"
  quorvil_close
done
standin_close

e2e_finish
