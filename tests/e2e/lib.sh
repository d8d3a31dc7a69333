# Shared by the Wine end-to-end tests: a fresh Wine prefix on its own Xvfb display, the driver, and
# checks. Source it from a test script, then call e2e_boot.
#
#   QUORVIL_BUILD      folder with quorvil.exe and the test programs (default: build/win64)

set -euo pipefail

E2E_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
E2E_BUILD="${QUORVIL_BUILD:-$E2E_ROOT/build/win64}"
E2E_ARTIFACTS="$E2E_ROOT/build/e2e-artifacts"
E2E_WINE=/usr/lib/wine/wine64
E2E_WINESERVER=/usr/lib/wine/wineserver
E2E_NAME="$(basename "$0" .sh)"
E2E_FAILURES=0

export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

e2e_fail() {
  e2e_log "FAIL: $*"
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

e2e_cleanup() {
  local status=$?
  set +e
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    # Ends every Wine process of this prefix, local COM servers included.
    "$E2E_WINESERVER" -k 2>/dev/null
    "$E2E_WINESERVER" -w 2>/dev/null
    # Debian's Wine keeps the server's socket folder under /tmp and writes its name into the prefix.
    local socket_dir=""
    if [ -r "$WINEPREFIX/wineserver" ]; then
      socket_dir="/tmp/$(head -c 64 "$WINEPREFIX/wineserver" | tr -cd 'A-Za-z0-9._-')"
    fi
    rm -rf "$WINEPREFIX"
    [ "$socket_dir" != "/tmp/" ] && [ -d "$socket_dir" ] && rm -rf "$socket_dir"
  fi
  if [ -n "${E2E_XVFB_PID:-}" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
  fi
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
  exit "$status"
}

# Starts Xvfb, then boots a fresh 64-bit prefix and keeps its server up for the whole test.
e2e_boot() {
  for f in quorvil.exe quorvil-driver.exe; do
    [ -f "$E2E_BUILD/$f" ] || { e2e_log "missing $E2E_BUILD/$f: build the win64 preset first"; exit 2; }
  done
  mkdir -p "$E2E_ARTIFACTS"
  E2E_TMP="$(mktemp -d /tmp/quorvil-e2e.XXXXXX)"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM

  # The display comes first: the first Wine process that opens a window fixes it for the prefix.
  local fifo="$E2E_TMP/display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local display
  read -r -t 20 display <"$fifo" || { e2e_log "Xvfb did not start"; cat "$E2E_TMP/xvfb.log" >&2; exit 2; }
  export DISPLAY=":$display"

  export WINEPREFIX="$E2E_TMP/prefix"
  # Wine's menu and file-type entries go into the test's own folder, not the user's home.
  export XDG_DATA_HOME="$E2E_TMP/xdg-data" XDG_CONFIG_HOME="$E2E_TMP/xdg-config"
  "$E2E_WINE" wineboot >"$E2E_TMP/boot.log" 2>&1
  "$E2E_WINESERVER" -w
  "$E2E_WINESERVER" -p
  e2e_log "prefix ready on display $DISPLAY"
}

# Runs a Windows program; what it prints goes through a file, not a pipe: Wine's own services,
# started by the first program that needs them, inherit its output and would hold a pipe open.
e2e_wine() {
  local out
  out="$(mktemp "$E2E_TMP/out.XXXXXX")"
  local status=0
  "$E2E_WINE" "$@" >"$out" 2>>"$E2E_TMP/wine-stderr.log" </dev/null || status=$?
  tr -d '\r' <"$out"
  rm -f "$out"
  return "$status"
}

# The driver, with Windows line ends removed from what it prints.
e2e_driver() { e2e_wine "$E2E_BUILD/quorvil-driver.exe" "$@"; }

e2e_screenshot() {
  import -window root "$E2E_ARTIFACTS/$1.png" && e2e_log "screenshot: build/e2e-artifacts/$1.png"
}

# Runs the driver and keeps what it printed in E2E_OUT; shows it indented; a failing command counts as
# a failed check unless "may-fail" comes first.
e2e_step() {
  local may_fail=0
  if [ "$1" == may-fail ]; then
    may_fail=1
    shift
  fi
  local status=0
  E2E_OUT="$(e2e_driver "$@")" || status=$?
  printf '%s\n' "$E2E_OUT" | sed 's/^/    | /' >&2
  if [ "$status" -ne 0 ] && [ "$may_fail" -eq 0 ]; then
    e2e_fail "driver $1 exited with $status"
  fi
  return 0
}

# e2e_expect <what> <expected> <actual>
e2e_expect() {
  if [ "$2" == "$3" ]; then
    e2e_log "ok: $1 = '$3'"
  else
    e2e_fail "$1: expected '$2', got '$3'"
  fi
}

# The value of "key: value" in the driver output held in $1.
e2e_field() { printf '%s\n' "$1" | sed -n "s/^$2: //p" | head -n 1; }

e2e_finish() {
  if [ "$E2E_FAILURES" -eq 0 ]; then
    e2e_log "PASS"
    exit 0
  fi
  e2e_log "$E2E_FAILURES check(s) failed"
  exit 1
}
