#!/usr/bin/env bash
# A search that Quorvil does not see end, out of process: on the stop level (two 64-gon caps that never
# adjoin, about a second a pairing) quorvil.exe is ended with taskkill /f once the stand-in's log shows
# a SetVertex of the press. At the next start Quorvil asks whether to put the corners back:
#  - Yes: the level bit for bit as before the press, and no journal left;
#  - No: the level as the stop left it, and no journal left;
#  - the level changed by hand in the stand-in since: the box says so and writes nothing; No keeps
#    the journal and the next start asks again; Yes forgets it and the start after asks nothing.
# The journal left is of version 2: each vertex line gives the bits, then the same numbers as decimals.
# A press that fails and one that joins leave no journal behind.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

level="$E2E_TMP/stop.json"
python3 "$E2E_ROOT/standin/levels/make_levels.py" stop "$level"
question="A search that Quorvil began at * on * did not end: the surface to move (sector 3, surface 0) was left moved. Put its corners back where they were before that search?"
changed="A search that Quorvil began at * on * on sector 3, surface 0 did not end, but the level is not as that search left it (it was changed since, or another level is open): nothing was put back. Forget this search? (No keeps it for the next start.)"

# The level's shapes, selection and adjoins as a digest (the state file gives every number in its
# shortest exact text, so equal digests are equal levels bit for bit).
level_digest() { standin_state '[.sectors, .current, .multiselected]' | sha256sum | cut -c1-16; }
digest_is() { [ "$(level_digest)" == "$1" ]; }
wait_digest() { e2e_wait_until 100 0.1 digest_is "$2" || e2e_fail "the level $1 is not as expected"; }

# The journals in the prefix's local application data.
journals() { find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Quorvil/search-*.journal' 2>/dev/null; }
journal_count() { journals | wc -l; }
# The one journal: version 2, its 64 vertex lines each the bits and then decimals that read back to them.
journal_is_version_2() {
  local file verdict
  file="$(journals | head -n 1)"
  verdict="$(python3 - "$file" <<'EOF'
import struct, sys
lines = open(sys.argv[1], newline="").read().replace("\r\n", "\n").split("\n")
if lines[0] != "quorvil-search-journal 2":
    sys.exit(print("its first line reads %r" % lines[0]))
vertices = [line.split(" ") for line in lines if line.startswith("vertex ")]
if len(vertices) != 64:
    sys.exit(print("%d vertex lines" % len(vertices)))
for words in vertices:
    if len(words) != 8:
        sys.exit(print("a vertex line reads %r" % " ".join(words)))
    for bits, decimal in zip(words[2:5], words[5:8]):
        if struct.pack(">d", float(decimal)).hex() != bits:
            sys.exit(print("%s is not %s in %r" % (decimal, bits, " ".join(words))))
print("ok")
EOF
)" || true
  [ "$verdict" == ok ] || e2e_fail "the journal left is not of version 2 with its decimals: $verdict"
  e2e_log "ok: the journal left is of version 2, each corner's bits and decimals alike"
}

# Quorvil started with no box expected at its start, and its selection read.
start_plain() {
  quorvil_start "$1"
  e2e_step wait-text MoveBox "${2:-3 0}" 10000
}

# A press over the caps, ended from outside at its first SetVertex; sets before_press and after_kill.
press_and_kill() {
  start_plain "$E2E_TMP/watch-$1.log"
  before_press="$(level_digest)"
  local calls
  calls="$(standin_call_count)"
  e2e_step post-mouseup AdjoinButton left
  standin_wait_call '^sector\[3\]\.SetVertex' 600 "$calls"
  e2e_wine taskkill /f /im quorvil.exe >/dev/null || e2e_fail "taskkill /f found no quorvil.exe"
  wait "$QUORVIL_WATCH_PID" || true
  standin_wait_still
  after_kill="$(level_digest)"
  [ "$after_kill" != "$before_press" ] || e2e_fail "the press moved nothing before it was ended"
  e2e_expect "journals after the kill" 1 "$(journal_count)"
}

# Quorvil started again: the box at its start, its text matching the glob $2, answered $3 (yes or no).
start_with_box() {
  quorvil_watch "$1"
  e2e_step wait-box Quorvil 30000
  local text
  text="$(e2e_field "$E2E_OUT" text)"
  # shellcheck disable=SC2053
  [[ "$text" == $2 ]] || e2e_fail "the box at the start reads '$text'"
  e2e_expect "its buttons" "&Yes &No" "$(e2e_field "$E2E_OUT" buttons)"
  e2e_step "click-$3" Quorvil
  e2e_step wait-gone Quorvil 10000
  e2e_step wait-window "$E2E_MAIN_CAPTION" 20000
}

standin_start "$level" "$E2E_TMP/calls.log"

e2e_log "--- stopped, then Yes"
press_and_kill yes
start_with_box "$E2E_TMP/watch-yes-again.log" "$question" yes
wait_digest "after Yes" "$before_press"
e2e_expect "journals after Yes" 0 "$(journal_count)"
e2e_step no-box Quorvil
quorvil_close

e2e_log "--- stopped, then No"
press_and_kill no
start_with_box "$E2E_TMP/watch-no-again.log" "$question" no
e2e_step no-box Quorvil
e2e_expect "the level after No" "$after_kill" "$(level_digest)"
e2e_expect "journals after No" 0 "$(journal_count)"
quorvil_close

e2e_log "--- stopped, then the level changed by hand"
# The level as before the presses: No left the cap bent, and the convex sector check would refuse it.
standin_close
standin_start "$level" "$E2E_TMP/calls-again.log"
press_and_kill changed
journal_is_version_2
# The stand-in closed and opened again on its level as the stop left it, one corner of the cap moved.
changed_level="$E2E_TMP/changed.json"
# A level file has no null adjoins: a surface without one has no "adjoin" at all.
standin_state '{name, version: 0.95, sectors, current, multiselected}' |
  jq -c '.sectors[3].vertices[0][1] += 0.5 | .sectors[].surfaces[] |= (if .adjoin == null then del(.adjoin) else . end)' \
    >"$changed_level"
standin_close
standin_start "$changed_level" "$E2E_TMP/calls-changed.log"
by_hand="$(level_digest)"
start_with_box "$E2E_TMP/watch-changed-no.log" "$changed" no
e2e_expect "the level after No" "$by_hand" "$(level_digest)"
e2e_expect "journals after No" 1 "$(journal_count)"
quorvil_close
start_with_box "$E2E_TMP/watch-changed-yes.log" "$changed" yes
e2e_expect "the level after Yes" "$by_hand" "$(level_digest)"
e2e_expect "journals after Yes" 0 "$(journal_count)"
quorvil_close
start_plain "$E2E_TMP/watch-changed-after.log"
e2e_step no-box Quorvil
quorvil_close
standin_close

e2e_log "--- a press that fails and one that joins"
raised="$E2E_TMP/raised-corner.json"
jq '.current = [0, 5] | .multiselected = [[1, 4]]' "$E2E_LEVELS/non-planar-surface.json" >"$raised"
standin_start "$raised" "$E2E_TMP/calls-fails.log"
start_plain "$E2E_TMP/watch-fails.log" "1 4"
e2e_step post-click CSCBox
e2e_step wait-check CSCBox unchecked 5000
e2e_step post-mouseup AdjoinButton left
e2e_step wait-box Quorvil 60000
e2e_expect "the failing press's message" "CANNOT MAKE A VALID ADJOIN" "$(e2e_field "$E2E_OUT" text)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
e2e_expect "journals after a press that fails" 0 "$(journal_count)"
quorvil_close
standin_close
standin_start "$E2E_LEVELS/demo.json" "$E2E_TMP/calls-joins.log"
start_plain "$E2E_TMP/watch-joins.log" "1 4"
e2e_step post-mouseup AdjoinButton left
e2e_step wait-text AdjoinButton DONE 30000
# The caption turns before the press's last redraw; once the program has ended, the press has too.
quorvil_close
e2e_expect "journals after a press that joins" 0 "$(journal_count)"
standin_close
e2e_finish
