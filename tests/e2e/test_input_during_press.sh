#!/usr/bin/env bash
# Input while a press runs starts no second handler: during a long search over 300-vertex surfaces,
# clicks on SWAP and REFRESH, another release on ADJOIN and keys reach the window while Quorvil waits
# on the editor. None of them runs inside the press: the editor sees no REFRESH and no second press,
# and SWAP has not changed the letters. (Under Wine COM's wait for the editor holds input back; the
# guard that refuses a second handler is tested in process, in tests/core/window_test.cpp.)
# The check boxes hold still too: a click on CONVEX SECTOR's box and Space on CONVEX SURFACE's, which
# reach the window between two trials, change neither, and every trial after them still asks the
# editor whether the move sector is convex, as the box ticked at the press says.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

quorvil_start_long_press
before="$(standin_call_count)"
e2e_step post-click SwapButton
e2e_step post-click RefreshButton
e2e_step post-mouseup AdjoinButton right
e2e_step post-key ClearButton space
e2e_step post-key SwapButton return
e2e_step post-click CSCBox
e2e_step post-key CSFBox space
posted_line="$(wc -l <"$STANDIN_LOG")"
# Let the posted input arrive while the search goes on.
standin_wait_count $((before + 400)) 600
during="$(standin_calls | tail -n +"$before")"

if printf '%s\n' "$during" | grep -q -E '^app\.(MapMode|NMultiSelected|ClearMultiselection|Level)'; then
  e2e_fail "a second handler called the editor inside the press"
  printf '%s\n' "$during" | grep -E '^app\.(MapMode|NMultiSelected|ClearMultiselection|Level)' | head -n 5 >&2
else
  e2e_log "ok: the $(printf '%s\n' "$during" | wc -l) calls since the input are all the search's own"
fi
e2e_expect "letter beside the surface to stay" C "$(quorvil_text StaySelText)"
e2e_expect "letter beside the surface to move" M "$(quorvil_text MoveSelText)"
e2e_step no-box Quorvil

# The input reaches the window at the end of the trial under way when it was posted: the next trial
# is judged with the boxes as they were at the press. Every trial here fails the convex sector check,
# which ends it before the surfaces' checks.
trial_start='^call surface\[0,1\]\.GetVertex(0) -> '
# The numbers of the log's lines, after line $1, that begin a trial.
trial_starts_after() {
  { tail -n +"$(($1 + 1))" "$STANDIN_LOG" | grep -n -- "$trial_start" || true; } | cut -d: -f1 |
    while read -r n; do echo $((n + $1)); done
}
two_trials_after_input() { [ "$(trial_starts_after "$posted_line" | wc -l)" -ge 2 ]; }
e2e_poll 600 0.5 two_trials_after_input || true
mapfile -t starts < <(trial_starts_after "$posted_line")
if [ "${#starts[@]}" -lt 2 ]; then
  e2e_fail "the trial after the input did not end in the time given"
else
  trial="$(sed -n "${starts[0]},$((starts[1] - 1))p" "$STANDIN_LOG")"
  e2e_expect "move sector's convex checks in the trial after the input" 1 \
    "$(printf '%s\n' "$trial" | grep -c '^call sector\[1\]\.IsConvex() -> ' || true)"
  e2e_expect "surface checks in the trial after the input" 0 \
    "$(printf '%s\n' "$trial" | grep -c -E '^call surface\[1,[0-9]+\]\.Is(Convex|Planar)\(\) -> ' || true)"
fi
for box in CSCBox CSFBox PSFBox; do
  e2e_step get-check "$box"
  e2e_expect "check box $box after the input" checked "$(e2e_field "$E2E_OUT" check)"
done
e2e_screenshot input_during_press
e2e_finish
