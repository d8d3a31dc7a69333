#!/usr/bin/env bash
# The names a screen reader is told for the controls without text of their own: the three check
# boxes, the two selection boxes and the logo. Wine's own annotation service takes no name
# (SetHwndPropStr answers E_NOTIMPL), so Wine's accessibility cannot read them back. The window
# test's host therefore stands in for the service and writes down what the real window asks of it:
# each name set on the window of the right control while the window is built, each taken away again
# while the controls still exist when it goes, and the service let go. The check boxes keep no text
# of their own. Where the service cannot be made at all (oleacc.dll off) the window works as ever.
# (That the names are the labels' texts is checked against the control table in tests/core.)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_boot
host="$E2E_BUILD/quorvil-window-host.exe"
log="$E2E_TMP/annotations.log"

QUORVIL_HOST_ANNOTATIONS="$(e2e_winpath "$log")" quorvil_start "$E2E_TMP/watch.log" "$host"
for box in CSCBox CSFBox PSFBox; do
  e2e_expect "window text of check box $box" "" "$(quorvil_text "$box")"
done
quorvil_close

expected="$(
  cat <<'LINES'
set TolvaLinkPic client self name "Double-click to open the makers' web page"
set StayBox client self name "SURFACE TO STAY"
set MoveBox client self name "SURFACE TO MOVE"
set CSCBox client self name "CONVEX SECTOR"
set CSFBox client self name "CONVEX SURFACE"
set PSFBox client self name "PLANAR SURFACE"
window created
clear TolvaLinkPic client self name
clear StayBox client self name
clear MoveBox client self name
clear CSCBox client self name
clear CSFBox client self name
clear PSFBox client self name
references left: 0
LINES
)"
actual="$(tr -d '\r' <"$log")"
if [ "$actual" == "$expected" ]; then
  e2e_log "ok: the annotation service was asked for the six names, then to clear them, and let go"
else
  e2e_fail "what the window asked of the annotation service differs from what it should (< expected, > asked)"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/    | /' >&2 || true
fi

# No annotation service at all: the window comes up and answers as ever.
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;oleacc=d" quorvil_start "$E2E_TMP/watch-no-oleacc.log" "$host"
e2e_step check-controls "$host"
stay="$(quorvil_text StaySelText)"
e2e_step post-click SwapButton
e2e_step wait-text MoveSelText "$stay" 5000
quorvil_close

e2e_finish
