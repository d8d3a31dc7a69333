#!/usr/bin/env bash
# Runs Quorvil beside the stand-in editor under Wine: installs what is needed, cross-builds the 64-bit
# Windows programs, prepares a Wine prefix (booted once, then reused), registers the stand-in as
# JED.App for this run, starts it with the demo level and then Quorvil. On your display when $DISPLAY
# is set (it waits until you close Quorvil's window), else on a virtual one (it ends both after the
# screenshot). Either way a screenshot is taken after a few seconds into build/run-screenshot.png.
# However it ends (the windows closed, Ctrl+C, a failure), the stand-in's registration is removed
# again: a Quorvil started later in the prefix with no editor running says so, and COM does not start
# the stand-in for it. A registration an earlier run left is removed first; /UnregServer touches no
# JED.App that is not the stand-in's, so an installed editor's stays as it is.
#
#   QUORVIL_BUILD     the build folder (default: build/win64, the win64 preset's)
#   QUORVIL_LEVEL     the level the stand-in serves (default: standin/levels/demo.json)
#   QUORVIL_PREFIX    the Wine prefix (default: ~/.local/share/quorvil/wineprefix)
#   QUORVIL_RUN_NO_BUILD=1   use the build folder as it is (no setup, no build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${QUORVIL_BUILD:-$root/build/win64}")"
level="$(realpath -m "${QUORVIL_LEVEL:-$root/standin/levels/demo.json}")"
prefix="${QUORVIL_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/quorvil/wineprefix}"
screenshot="$root/build/run-screenshot.png"
calls_log="$root/build/run-calls.log"

say() { printf '[run] %s\n' "$*" >&2; }
# Runs a command that may wait long, so that Ctrl+C ends the run at once: bash keeps a signal's trap
# until the command in front ends, but not while it waits in the wait builtin.
interruptible() {
  "$@" &
  wait $!
}

if [ "${QUORVIL_RUN_NO_BUILD:-0}" != 1 ]; then
  bash "$root/scripts/setup.sh"
  say "building the Windows programs in ${build#"$root"/}"
  (cd "$root" && cmake --preset win64 -B "$build" >/dev/null && cmake --build "$build" -j"$(nproc)") ||
    { say "the win64 build failed"; exit 1; }
fi

# The end-to-end tests' helpers: Wine's paths and environment, the driver that waits for windows.
export QUORVIL_BUILD="$build"
source "$root/tests/e2e/lib.sh"
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/quorvil-run.XXXXXX")"
export WINEPREFIX="$prefix"

standin="$build/standin-editor.exe"
registered=0
# Removes the stand-in's registration from the prefix, and puts back a JED.App that a /Force took
# over; a JED.App that is not the stand-in's stays as it is. It needs no display: with "alone" it runs
# without one, in a session of its own that ends with it (at the end, where a Ctrl+C may have ended
# the display already). Else it runs in the run's session, which must keep the run's display.
unregister_standin() {
  local display=(env)
  [ "${1:-}" != alone ] || display=(env -u DISPLAY)
  if ! "${display[@]}" "$E2E_WINE" "$standin" /UnregServer /Machine >"$E2E_TMP/unregister.out" 2>&1 </dev/null; then
    say "removing the stand-in's registration failed: $(tr -d '\r' <"$E2E_TMP/unregister.out")"
    return 1
  fi
}

finish() {
  local status=$?
  set +e
  trap '' INT TERM
  # Ends whatever of ours still runs in the prefix, the stand-in included; the prefix stays.
  e2e_end_wine
  if [ "$registered" -eq 1 ]; then
    if unregister_standin alone; then
      say "the stand-in's registration is removed"
    else
      [ "$status" -ne 0 ] || status=1
    fi
    e2e_end_wine
  fi
  e2e_stop_display
  rm -rf "$E2E_TMP"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

# The display comes before any Wine process (e2e_start_display says why).
virtual=0
if [ -z "${DISPLAY:-}" ]; then
  virtual=1
  e2e_start_display || exit 1
  say "no \$DISPLAY: running on the virtual display $DISPLAY"
fi

# A session left over from an earlier run may hold another display.
e2e_end_wine || true
if [ ! -f "$prefix/system.reg" ]; then
  say "booting the Wine prefix $prefix (once; it is reused)"
  e2e_boot_prefix || exit 1
fi

# A registration an earlier run left (or one stopped before its end could remove it).
registered=1
unregister_standin || exit 1
# Wine looks classes up under HKLM only. In a prefix where the editor is installed the stand-in
# refuses, and says why.
if ! "$E2E_WINE" "$standin" /RegServer /Machine >"$E2E_TMP/register.out" 2>&1 </dev/null; then
  say "registering the stand-in failed: $(tr -d '\r' <"$E2E_TMP/register.out")"
  exit 1
fi

level_name="$(jq -r .name "$level")"
say "starting the stand-in editor with ${level#"$root"/} ($level_name); its call log: ${calls_log#"$root"/}"
"$E2E_WINE" "$standin" "$(e2e_winpath "$level")" /Log "$(e2e_winpath "$calls_log")" >"$E2E_TMP/standin.out" 2>&1 \
  </dev/null &
standin_pid=$!
# Its window shows once its class object is registered.
if ! interruptible e2e_driver wait-window "JED stand-in — $level_name" 120000 >/dev/null; then
  say "the stand-in's window did not come"
  cat "$E2E_TMP/standin.out" >&2
  exit 1
fi

say "starting Quorvil"
"$E2E_WINE" "$build/quorvil.exe" >"$E2E_TMP/quorvil.out" 2>&1 </dev/null &
quorvil_pid=$!
interruptible e2e_driver wait-window "$E2E_MAIN_CAPTION" 120000 >/dev/null || say "Quorvil's window did not come"
interruptible sleep 3
if interruptible import -window root "$screenshot"; then
  say "screenshot: $screenshot"
else
  say "no screenshot could be taken"
fi

if [ "$virtual" -eq 1 ]; then
  interruptible e2e_driver post-close >/dev/null || true
else
  say "close Quorvil's window to end; the stand-in ends with it"
fi
quorvil_status=0
wait "$quorvil_pid" || quorvil_status=$?
say "Quorvil ended with status $quorvil_status"

# taskkill without /F closes the stand-in's window as its close button would.
e2e_wine taskkill /im standin-editor.exe >/dev/null 2>&1 || true
standin_ended() { ! kill -0 "$standin_pid" 2>/dev/null; }
standin_status=0
if ! e2e_poll 100 0.1 standin_ended; then
  say "the stand-in did not close; ending it"
  standin_status=1
else
  wait "$standin_pid" || standin_status=$?
fi
say "the stand-in ended with status $standin_status"
[ "$quorvil_status" -eq 0 ] && [ "$standin_status" -eq 0 ]
