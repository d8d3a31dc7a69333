#!/usr/bin/env bash
# The 64-bit release ZIP as a level designer gets it: it unpacks into one folder holding exactly the
# programs, the levels, the guide with its pictures and the README; the packaged stand-in registers
# itself as JED.App from where it was unpacked and serves the packaged demo level; the packaged
# quorvil.exe connects to it and shows both surfaces; both end cleanly when their windows close.
# The ZIP is made with cpack in the build folder when it is missing or older than the programs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
e2e_boot

# --- the package
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$E2E_BUILD/CMakeCache.txt")"
[ -n "$version" ] || { e2e_log "no project version in $E2E_BUILD/CMakeCache.txt"; exit 2; }
top="quorvil-$version-win64"
zip="$E2E_BUILD/$top.zip"
if [ ! -f "$zip" ] || [ "$E2E_BUILD/quorvil.exe" -nt "$zip" ] || [ "$E2E_BUILD/standin-editor.exe" -nt "$zip" ]; then
  e2e_log "packing $top.zip with cpack"
  (cd "$E2E_BUILD" && cpack -G ZIP -C Release) >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; e2e_log "cpack failed"; exit 2; }
fi

unpacked="$E2E_TMP/unpacked"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked" || { e2e_log "unzip $zip failed"; exit 2; }

expected_files="$top/README.txt
$top/adjoin-after.png
$top/adjoin-before.png
$top/quorvil.exe
$top/screenshot.png
$top/search-report-join.png
$top/search-report.png
$top/standin-editor.exe
$top/user-guide.html"
for level in "$E2E_ROOT"/standin/levels/*.json; do
  expected_files+=$'\n'"$top/levels/$(basename "$level")"
done
e2e_expect "files in the ZIP" "$(sort <<<"$expected_files")" "$(cd "$unpacked" && find . -type f | sed 's|^\./||' | sort)"
for level in "$E2E_ROOT"/standin/levels/*.json; do
  cmp -s "$level" "$unpacked/$top/levels/$(basename "$level")" || e2e_fail "levels/$(basename "$level") differs from the source"
done
# The guide is one page that a browser shows offline: no scripts, nothing fetched from elsewhere.
guide="$unpacked/$top/user-guide.html"
if grep -Eiq '<script|<link|(src|href)="(https?:)?//|url\(' "$guide"; then
  e2e_fail "user-guide.html loads something from outside: $(grep -Eio '<script|<link|(src|href)="[^"]*"|url\([^)]*\)' "$guide" | head -n 3 | tr '\n' ' ')"
fi
for picture in screenshot.png adjoin-before.png adjoin-after.png search-report.png search-report-join.png; do
  grep -q "src=\"$picture\"" "$guide" || e2e_fail "user-guide.html does not show $picture"
done
# Every picture the guide shows is beside it in the ZIP.
for picture in $(grep -o 'src="[^"]*"' "$guide" | sed 's/^src="//; s/"$//'); do
  [ -f "$unpacked/$top/$picture" ] || e2e_fail "user-guide.html shows $picture, which is not in the ZIP"
done
file "$unpacked/$top/quorvil.exe" | grep -q 'PE32+ executable.*x86-64' || e2e_fail "quorvil.exe is not a 64-bit Windows program"

# --- the packaged stand-in, registered from the unpacked folder
folder="$unpacked/$top"
standin="$folder/standin-editor.exe"
e2e_wine "$standin" /RegServer /Machine || e2e_fail "the packaged standin-editor.exe /RegServer /Machine failed"
clsid="$(e2e_wine reg query 'HKLM\Software\Classes\JED.App\CLSID' /ve 2>/dev/null | grep -o '{[0-9A-Fa-f-]*}' | head -n 1)"
[ -n "$clsid" ] || e2e_fail "JED.App has no CLSID after registering"
server="$(e2e_wine reg query "HKLM\\Software\\Classes\\CLSID\\$clsid\\LocalServer32" /ve 2>/dev/null | sed -n 's/.*REG_SZ *//p')"
e2e_expect "JED.App's server" "\"$(e2e_winpath "$standin")\"" "$server"

level="$folder/levels/demo.json"
level_name="$(sed -n 's/^ *"name": *"\(.*\)",$/\1/p' "$level" | head -n 1)"
standin_caption="JED stand-in — $level_name"
"$E2E_WINE" "$standin" "$(e2e_winpath "$level")" >>"$E2E_TMP/standin.out" 2>&1 </dev/null &
STANDIN_PID=$!
e2e_step wait-window "$standin_caption" 20000

# --- the packaged quorvil.exe, watched by the driver for its exit status
quorvil_start "$E2E_TMP/watch.log" "$folder/quorvil.exe"
e2e_step wait-text MoveBox "1 4" 10000
e2e_step get-text StayBox
e2e_expect "StayBox (the demo's current surface)" "0 5" "$(e2e_field "$E2E_OUT" text)"
e2e_step get-text MoveBox
e2e_expect "MoveBox (the demo's multiselected surface)" "1 4" "$(e2e_field "$E2E_OUT" text)"
e2e_step no-box Quorvil
e2e_screenshot package_quorvil

# --- both close
quorvil_close
standin_close

e2e_finish
