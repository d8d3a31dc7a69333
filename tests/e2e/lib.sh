# Shared by the Wine end-to-end tests: a fresh Wine prefix on its own Xvfb display, the driver, and
# checks. Source it from a test script, then call e2e_boot.
#
#   QUORVIL_BUILD      folder with quorvil.exe and the test programs (default: build/win64)
#   QUORVIL_E2E_ARTIFACTS  where screenshots and kept standard errors go (default: build/e2e-artifacts)
#   QUORVIL_WATCH_MS   the far limit of a program's watch (quorvil_watch; default 1800000)
#   QUORVIL_E2E_WAIT_MS  the far limit of a wait for a state (e2e_step's waits, e2e_wait_until;
#                        default 180000)

set -euo pipefail

E2E_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
E2E_BUILD="${QUORVIL_BUILD:-$E2E_ROOT/build/win64}"
E2E_ARTIFACTS="${QUORVIL_E2E_ARTIFACTS:-$E2E_ROOT/build/e2e-artifacts}"
E2E_WINE=/usr/lib/wine/wine64
E2E_WINESERVER=/usr/lib/wine/wineserver
E2E_NAME="$(basename "$0" .sh)"
E2E_FAILURES=0

# Quorvil's main window caption, from the major version in project() of CMakeLists.txt, the
# version's one home (the program builds its caption from the same number).
E2E_VERSION_MAJOR="$(sed -n 's/^project(Quorvil VERSION \([0-9][0-9]*\)\..*/\1/p' "$E2E_ROOT/CMakeLists.txt")"
if [ -z "$E2E_VERSION_MAJOR" ]; then
  printf '[%s] no "project(Quorvil VERSION ...)" in %s\n' "$E2E_NAME" "$E2E_ROOT/CMakeLists.txt" >&2
  exit 2
fi
E2E_MAIN_CAPTION="Quorvil (version $E2E_VERSION_MAJOR)"

export WINEARCH=win64
# QUORVIL_WINEDEBUG: Wine's debug channels for a run that hunts a fault (default: none).
export WINEDEBUG="${QUORVIL_WINEDEBUG:--all}"
export WINEDLLOVERRIDES='mscoree,mshtml='

# A wait for a state lasts until the state comes, or at most this long: the limits the suites write are
# what a quiet run needs, and a loaded machine can take many times that.
E2E_WAIT_MS="${QUORVIL_E2E_WAIT_MS:-180000}"

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

e2e_fail() {
  e2e_watch_ended
  e2e_log "FAIL: $*"
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

# A watch (quorvil_watch) that ran out of time has ended its program, and every check after that fails
# for it: so the first failure after it says so first, once per watch.
E2E_WATCHES_TOLD=" "
e2e_watch_ended() {
  [ -n "${QUORVIL_WATCH:-}" ] && [ -f "$QUORVIL_WATCH" ] || return 0
  [[ "$E2E_WATCHES_TOLD" != *" $QUORVIL_WATCH "* ]] || return 0
  local ms
  ms="$(sed -n 's/^watch-ended: //p' "$QUORVIL_WATCH" | tr -d '\r' | head -n 1)"
  [ -n "$ms" ] || return 0
  E2E_WATCHES_TOLD+="$QUORVIL_WATCH "
  e2e_log "FAIL: the watch ended ${QUORVIL_WATCH_NAME:-the program} after $ms ms"
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

# Ends every Wine process of the prefix WINEPREFIX, local COM servers included, and waits for its server.
e2e_end_wine() {
  "$E2E_WINESERVER" -k 2>/dev/null
  "$E2E_WINESERVER" -w 2>/dev/null
}

# Starts Xvfb on a free display and exports DISPLAY; sets E2E_XVFB_PID. It comes before any Wine
# process: the first one that opens a window fixes the display for the prefix's whole session. The
# screen is 1024x768 unless E2E_SCREEN says otherwise (WIDTHxHEIGHT).
e2e_start_display() {
  local fifo="$E2E_TMP/display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local display
  read -r -t 60 display <"$fifo" || { e2e_log "Xvfb did not give its display within 60 s"; cat "$E2E_TMP/xvfb.log" >&2; return 1; }
  export DISPLAY=":$display"
}

e2e_stop_display() {
  if [ -n "${E2E_XVFB_PID:-}" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
  fi
  return 0
}

# Boots the prefix WINEPREFIX with a plain wineboot and waits until its server has settled. With
# QUORVIL_E2E_BOOTED_PREFIX (a prefix booted so, its server ended: run_all.sh boots one for the run),
# WINEPREFIX is a copy of that one instead: the same files a boot makes, without the boot. The copy
# leaves out the name of the booted prefix's server socket folder, so that its own server gets one of
# its own.
e2e_boot_prefix() {
  local booted="${QUORVIL_E2E_BOOTED_PREFIX:-}"
  if [ -n "$booted" ]; then
    [ -f "$booted/system.reg" ] || { e2e_log "QUORVIL_E2E_BOOTED_PREFIX=$booted holds no booted prefix"; return 1; }
    rm -rf "$WINEPREFIX"
    cp -a "$booted" "$WINEPREFIX" || { e2e_log "copying the booted prefix $booted failed"; return 1; }
    rm -f "$WINEPREFIX/wineserver"
    return 0
  fi
  mkdir -p "$WINEPREFIX"
  "$E2E_WINE" wineboot >"$E2E_TMP/boot.log" 2>&1 || { e2e_log "wineboot failed"; cat "$E2E_TMP/boot.log" >&2; return 1; }
  "$E2E_WINESERVER" -w
}

# The folder of the server's socket of prefix WINEPREFIX, which Debian's Wine keeps under /tmp and
# names in the prefix; nothing when there is none.
e2e_socket_dir() {
  [ -r "$WINEPREFIX/wineserver" ] || return 0
  local name
  name="$(head -c 64 "$WINEPREFIX/wineserver" | tr -cd 'A-Za-z0-9._-')"
  [ -z "$name" ] || [ ! -d "/tmp/$name" ] || printf '/tmp/%s' "$name"
}

e2e_cleanup() {
  local status=$?
  set +e
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    e2e_end_wine
    local socket_dir
    socket_dir="$(e2e_socket_dir)"
    rm -rf "$WINEPREFIX"
    [ -z "$socket_dir" ] || rm -rf "$socket_dir"
  fi
  e2e_stop_display
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
  exit "$status"
}

# Starts Xvfb, then boots a fresh 64-bit prefix and keeps its server up for the whole test.
e2e_boot() {
  for f in quorvil.exe quorvil-driver.exe; do
    [ -f "$E2E_BUILD/$f" ] || { e2e_log "missing $E2E_BUILD/$f: build the win64 preset first"; exit 2; }
  done
  mkdir -p "$E2E_ARTIFACTS"
  rm -f "$E2E_ARTIFACTS/$E2E_NAME.wine-stderr.log"
  E2E_TMP="$(mktemp -d /tmp/quorvil-e2e.XXXXXX)"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM

  e2e_start_display || exit 2
  export WINEPREFIX="$E2E_TMP/prefix"
  # Wine's menu and file-type entries go into the test's own folder, not the user's home.
  export XDG_DATA_HOME="$E2E_TMP/xdg-data" XDG_CONFIG_HOME="$E2E_TMP/xdg-config"
  e2e_boot_prefix || exit 2
  "$E2E_WINESERVER" -p
  e2e_hold_desktop || exit 2
  e2e_log "prefix ready on display $DISPLAY"
}

# Keeps the prefix's desktop for the whole test, and waits until a program started now sees the X
# screen as its monitor. The first program on a desktop starts Wine's explorer.exe, which makes the
# desktop and writes the screen's monitor into the registry, and waits at most 10 s for it; when the
# last program ends, explorer ends with the desktop a second later, and the next program starts it
# again. A program that goes on before explorer is done may see Wine's stand-in monitor, 1024 x 768,
# whatever the screen. So one driver holds the desktop from the boot on, and the boot waits until the
# monitor is the screen's before any test program starts.
e2e_hold_desktop() {
  local held="$E2E_TMP/desktop.out" screen="${E2E_SCREEN:-1024x768}"
  local limit_ms=$((E2E_WAIT_MS > 60000 ? E2E_WAIT_MS : 60000))
  "$E2E_WINE" "$E2E_BUILD/quorvil-driver.exe" hold-desktop 86400000 >"$held" 2>>"$E2E_TMP/wine-stderr.log" </dev/null &
  if ! e2e_wait_until "$((limit_ms / 100))" 0.1 grep -q '^desktop: held' "$held"; then
    e2e_log "the driver's hold-desktop did not join the desktop within $((limit_ms / 1000)) s: $(tr -d '\r' <"$held")"
    return 1
  fi
  local out status=0
  out="$(e2e_driver wait-monitor "$screen" "$limit_ms")" || status=$?
  if [ "$status" -ne 0 ]; then
    e2e_log "the monitor Wine reports is not the screen ($screen): $(printf '%s\n' "$out" | sed -n 's/^error: //p')"
    return 1
  fi
  e2e_log "$(e2e_field "$out" monitor) monitor, work area $(e2e_field "$out" "work area")"
}

# e2e_poll <tries> <seconds> <command> [arguments]: runs the command until it succeeds, at most
# <tries> + 1 times, <seconds> apart; fails when it never did.
e2e_poll() {
  local tries="$1" pause="$2" tried=0
  shift 2
  until "$@"; do
    [ "$tried" -ge "$tries" ] && return 1
    sleep "$pause"
    tried=$((tried + 1))
  done
}

# e2e_wait_until <tries> <seconds> <command> [arguments]: e2e_poll for a state that is to come, with at
# least as many tries as E2E_WAIT_MS takes: fails only when the state has not come within that far
# limit either.
e2e_wait_until() {
  local tries="$1" pause="$2" far
  shift 2
  far="$(awk -v ms="$E2E_WAIT_MS" -v s="$pause" 'BEGIN { printf "%d", ms / (s * 1000) }')"
  [ "$tries" -ge "$far" ] || tries="$far"
  e2e_poll "$tries" "$pause" "$@"
}

# Waits until file $1 has stopped growing for a moment (0.3 s; at most 9 s are waited): whatever writes
# it has settled, or has gone on writing for longer than a step is allowed.
e2e_wait_still() {
  E2E_STILL_LINES=""
  e2e_poll 30 0.3 e2e_file_still "$1" || true
}

# Whether file $1 has as many lines as when this was last asked.
e2e_file_still() {
  local was="$E2E_STILL_LINES"
  E2E_STILL_LINES="$(wc -l <"$1")"
  [ "$E2E_STILL_LINES" == "$was" ]
}

# Runs a Windows program; what it prints goes through a file, not a pipe: Wine's own services,
# started by the first program that needs them, inherit its output and would hold a pipe open.
# What Wine wrote on standard error goes to wine-stderr.log of the test's folder; when the program
# fails, that part is also kept in build/e2e-artifacts/<test>.wine-stderr.log, after a line with the
# time, the status and the command.
e2e_wine() {
  local out err status=0
  out="$(mktemp "$E2E_TMP/out.XXXXXX")"
  err="$(mktemp "$E2E_TMP/err.XXXXXX")"
  e2e_wine_into "$out" "$err" "$@" || status=$?
  tr -d '\r' <"$out"
  rm -f "$out" "$err"
  return "$status"
}

# e2e_wine_into <out> <err> <command...>: runs the Windows program with its output in file <out> and
# its standard error in file <err>, which also goes to the test's log of it and, when the program
# fails, to the kept one; its status is the program's.
e2e_wine_into() {
  local out="$1" err="$2" status=0
  shift 2
  "$E2E_WINE" "$@" >"$out" 2>"$err" </dev/null || status=$?
  cat "$err" >>"$E2E_TMP/wine-stderr.log"
  [ "$status" -eq 0 ] || e2e_keep_stderr "$status" "$err" "$@"
  return "$status"
}

# e2e_keep_stderr <status> <file> <command...>: keeps a failed Windows program's standard error.
e2e_keep_stderr() {
  local status="$1" err="$2"
  shift 2
  mkdir -p "$E2E_ARTIFACTS" 2>/dev/null || return 0
  {
    printf '== %s status %s: %s\n' "$(date '+%H:%M:%S.%N' | cut -c1-12)" "$status" "$*"
    if [ -s "$err" ]; then cat "$err"; else echo "(nothing on standard error)"; fi
  } >>"$E2E_ARTIFACTS/$E2E_NAME.wine-stderr.log" 2>/dev/null || true
}

# The driver, with Windows line ends removed from what it prints (with "raw" first: only the CRs
# that end lines, so a CR inside a text stays). A driver that Wine did not run at all (no "started"
# line on its standard error) is started again once, and the log says so; a driver that ran is never
# started again, whatever it answered.
e2e_driver() { e2e_driver_run strip "$@"; }

e2e_driver_run() {
  local filter="$1"
  shift
  local out err status tries=0
  out="$(mktemp "$E2E_TMP/out.XXXXXX")"
  err="$(mktemp "$E2E_TMP/err.XXXXXX")"
  while :; do
    status=0
    e2e_wine_into "$out" "$err" "$E2E_BUILD/quorvil-driver.exe" "$@" || status=$?
    if [ "$status" -eq 0 ] || grep -q '^quorvil-driver: started' "$err"; then break; fi
    local said
    said="$(e2e_first_line "$err")"
    [ "$said" != nothing ] || said="$(e2e_first_line "$out")"
    if [ "$tries" -eq 0 ]; then
      e2e_log "quorvil-driver $1 did not start (status $status, Wine said: $said): started again once"
      tries=1
      continue
    fi
    # Twice not started: the environment's fault, said as the driver says its own.
    printf 'error: %s: quorvil-driver did not start, twice (status %s, Wine said: %s)\n' "$1" "$status" "$said" >"$out"
    status=3
    break
  done
  if [ "$filter" == raw ]; then sed 's/\r$//' "$out"; else tr -d '\r' <"$out"; fi
  rm -f "$out" "$err"
  return "$status"
}

# The first line of file $1 that is not the driver's own, or "nothing".
e2e_first_line() {
  local line
  line="$(grep -v '^quorvil-driver: started' "$1" | head -n 1 | tr -d '\r')"
  printf '%s' "${line:-nothing}"
}

# What a driver's exit status $1 says happened.
e2e_driver_status() {
  case "$1" in
    1) echo "the program's fault" ;;
    2) echo "wrong use" ;;
    3) echo "the environment" ;;
    *) echo "not the driver's own status: Wine's" ;;
  esac
}

# A Unix path as Wine's drive Z: names it.
e2e_winpath() { printf 'Z:%s' "${1//\//\\}"; }

e2e_screenshot() {
  import -window root "$E2E_ARTIFACTS/$1.png" && e2e_log "screenshot: build/e2e-artifacts/$1.png"
}

# Runs the driver and keeps what it printed in E2E_OUT; shows it indented; a failing command counts as
# a failed check unless "may-fail" comes first.
# A wait for a state (wait-window, wait-box, ...: the limit in ms is its last argument) that must come
# waits for it up to E2E_WAIT_MS at least; a limit under 5000 ms is a check of now (the state is
# already there) and stays, and so does a may-fail wait's, which its caller repeats or expects to fail.
e2e_step() {
  local may_fail=0
  if [ "$1" == may-fail ]; then
    may_fail=1
    shift
  fi
  local -a args=("$@")
  if [ "$may_fail" -eq 0 ] && e2e_waits_for_state "${args[@]}"; then
    args[-1]="$E2E_WAIT_MS"
  fi
  local status=0
  E2E_OUT="$(e2e_driver "${args[@]}")" || status=$?
  printf '%s\n' "$E2E_OUT" | sed 's/^/    | /' >&2
  if [ "$status" -ne 0 ] && [ "$may_fail" -eq 0 ]; then
    local why
    why="$(printf '%s\n' "$E2E_OUT" | sed -n 's/^error: //p' | head -n 1)"
    if [ -z "$why" ] && [ -z "$E2E_OUT" ]; then
      why="it printed nothing (Wine's standard error: build/e2e-artifacts/$E2E_NAME.wine-stderr.log)"
    fi
    e2e_fail "driver $1 exited with $status ($(e2e_driver_status "$status")): ${why:-no reason printed}"
  fi
  return 0
}

# Whether driver command $@ is a wait for a state whose limit (its last argument) is at least 5000 ms
# and below E2E_WAIT_MS.
e2e_waits_for_state() {
  case "$1" in
    wait-window | wait-front | wait-text | wait-check | wait-box | wait-gone) ;;
    *) return 1 ;;
  esac
  local limit="${!#}"
  [[ "$limit" =~ ^[0-9]+$ ]] && [ "$limit" -ge 5000 ] && [ "$limit" -lt "$E2E_WAIT_MS" ]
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

# Starts a Quorvil window program under the driver's watch. $1: the file for the watch's report; $2:
# the program (default: the build's quorvil.exe). The watch lasts until the program ends, which the
# test brings about (quorvil_close, a box answered); QUORVIL_WATCH_MS (default 1800000, thirty minutes) is
# only a far limit for a program that never ends, far above any section on a loaded machine. When the
# watch ran out, the next failing check says so first (e2e_watch_ended). Sets QUORVIL_WATCH,
# QUORVIL_WATCH_NAME and QUORVIL_WATCH_PID.
quorvil_watch() {
  QUORVIL_WATCH="$1"
  local exe="${2:-$E2E_BUILD/quorvil.exe}"
  [ -f "$exe" ] || { e2e_log "missing $exe"; exit 2; }
  QUORVIL_WATCH_NAME="$(basename "$exe")"
  : >"$QUORVIL_WATCH"
  e2e_driver run-watch "$exe" "${QUORVIL_WATCH_MS:-1800000}" >"$QUORVIL_WATCH" &
  QUORVIL_WATCH_PID=$!
}

# quorvil_watch, then waits for the program's main window.
quorvil_start() {
  quorvil_watch "$@"
  e2e_step wait-window "$E2E_MAIN_CAPTION" 60000
}

# Waits until the watched program has ended and checks that it did with status 0; $1 says after what.
quorvil_wait_end() {
  local status=0
  wait "$QUORVIL_WATCH_PID" || status=$?
  e2e_expect "watch of $QUORVIL_WATCH_NAME ended normally" 0 "$status"
  e2e_expect "exit status of $QUORVIL_WATCH_NAME $1" 0 "$(e2e_field "$(cat "$QUORVIL_WATCH")" exit)"
}

# Closes Quorvil's window (WM_CLOSE) and checks that the program then ended with status 0.
quorvil_close() {
  e2e_step post-close
  quorvil_wait_end "after WM_CLOSE"
}

# The text of control $1 of Quorvil's window.
quorvil_text() {
  e2e_step get-text "$1"
  e2e_field "$E2E_OUT" text
}

# The whole of a test that runs one of the GoogleTest programs under Wine: $1 is its file in the
# build folder, $2 what it tests. What it printed is kept in build/e2e-artifacts.
e2e_run_gtest() {
  local exe="$E2E_BUILD/$1"
  [ -f "$exe" ] || { e2e_log "missing $exe: build the win64 preset first"; exit 2; }
  e2e_boot
  local report="$E2E_ARTIFACTS/${1%.exe}.txt"
  local status=0
  e2e_wine "$exe" >"$report" || status=$?
  cat "$report" >&2
  e2e_expect "status of $2" 0 "$status"
  e2e_finish
}

e2e_finish() {
  if [ "$E2E_FAILURES" -eq 0 ]; then
    e2e_log "PASS"
    exit 0
  fi
  e2e_log "$E2E_FAILURES check(s) failed"
  exit 1
}
