#!/usr/bin/env bash
# Takes docs/screenshot.png, the guide's picture of Quorvil's window: under Xvfb and Wine, the
# stand-in editor serves the demo level and quorvil.exe shows its two surfaces; the picture is the
# window alone, cut from the screen by the rectangle Windows gives for it.
#   QUORVIL_BUILD   folder with quorvil.exe, standin-editor.exe and quorvil-driver.exe (build/win64)
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh"
e2e_boot
standin="$E2E_BUILD/standin-editor.exe"
[ -f "$standin" ] || { e2e_log "missing $standin"; exit 2; }
level="$E2E_ROOT/standin/levels/demo.json"

# Xvfb has no window manager: Wine then draws the caption and frame itself, as Windows does.
e2e_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null
e2e_wine "$standin" /RegServer /Machine || { e2e_log "registering the stand-in failed"; exit 1; }
"$E2E_WINE" "$standin" "$(e2e_winpath "$level")" >>"$E2E_TMP/standin.out" 2>&1 </dev/null &
level_name="$(sed -n 's/^ *"name": *"\(.*\)",$/\1/p' "$level" | head -n 1)"
e2e_step wait-window "JED stand-in — $level_name" 20000

"$E2E_WINE" "$E2E_BUILD/quorvil.exe" >>"$E2E_TMP/quorvil.out" 2>&1 </dev/null &
e2e_step wait-window "$E2E_MAIN_CAPTION" 20000
rect="$(e2e_field "$E2E_OUT" rect)"
e2e_step wait-text 15 "1 4" 10000
[ "$E2E_FAILURES" -eq 0 ] || { e2e_log "the window did not come up with both surfaces"; exit 1; }
# Lets the window finish painting after its last text change.
sleep 1

read -r origin size <<<"$rect"
x="${origin%,*}"
y="${origin#*,}"
import -window root -crop "${size}+${x}+${y}" +repage "$E2E_ROOT/docs/screenshot.png"
e2e_log "docs/screenshot.png: $size at $x,$y"
e2e_step post-close
e2e_finish
