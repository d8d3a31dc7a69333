# Shared by the Wine tests that run quorvil.exe against standin-editor.exe, the stand-in editor as a
# COM local server. Source it after lib.sh, then call e2e_boot.

E2E_STANDIN="$E2E_BUILD/standin-editor.exe"
E2E_LEVELS="$E2E_ROOT/standin/levels"

# Registers the stand-in as JED.App for the machine (Wine reads only HKLM), starts it on level $1 with
# its call log at $2 (and any further arguments, e.g. /FailEvery 500) and waits for its window, that
# is, until its class object is registered.
# Sets STANDIN_PID (the Wine process of the server), STANDIN_LOG and STANDIN_STATE.
standin_start() {
  local level="$1"
  STANDIN_LOG="$2"
  shift 2
  STANDIN_STATE="$STANDIN_LOG.state.json"
  [ -f "$E2E_STANDIN" ] || { e2e_log "missing $E2E_STANDIN"; exit 2; }
  e2e_wine "$E2E_STANDIN" /RegServer /Machine || e2e_fail "standin-editor.exe /RegServer /Machine failed"
  # Output to a file: a pipe would be held open by Wine's services.
  "$E2E_WINE" "$E2E_STANDIN" "$(e2e_winpath "$level")" /Log "$(e2e_winpath "$STANDIN_LOG")" "$@" \
    >>"$E2E_TMP/standin.out" 2>&1 </dev/null &
  STANDIN_PID=$!
  STANDIN_CAPTION="JED stand-in — $(jq -r .name "$level")"
  e2e_step wait-window "$STANDIN_CAPTION" 60000
}

# Closes the stand-in's window (taskkill without /F sends it WM_CLOSE, as its close button would)
# and checks that the server (the Wine process STANDIN_PID) then ends with status 0.
standin_close() {
  e2e_wine taskkill /im standin-editor.exe >/dev/null || e2e_fail "taskkill found no standin-editor.exe"
  if ! e2e_wait_until 600 0.1 standin_ended; then
    e2e_fail "the stand-in still runs $((E2E_WAIT_MS / 1000)) s after its window was closed"
    return 0
  fi
  local status=0
  wait "$STANDIN_PID" || status=$?
  e2e_expect "stand-in exit status after its window closed" 0 "$status"
}

standin_ended() { ! kill -0 "$STANDIN_PID" 2>/dev/null; }

# Starts the stand-in (its exe and arguments: $3 on), which must refuse with its box, text matching the
# glob $2, and exit status 2. $1 says what is tried, for the log.
standin_expect_refusal() {
  local what="$1" glob="$2"
  shift 2
  "$E2E_WINE" "$@" >>"$E2E_TMP/standin.out" 2>&1 </dev/null &
  local pid=$!
  e2e_step wait-box "JED stand-in" 20000
  local text
  text="$(e2e_field "$E2E_OUT" text)"
  # shellcheck disable=SC2254
  case "$text" in
    $glob) e2e_log "ok: $what: the box reads '$text'" ;;
    *) e2e_fail "$what: the box does not read $glob: '$text'" ;;
  esac
  e2e_step click-ok "JED stand-in"
  local status=0
  wait "$pid" || status=$?
  e2e_expect "exit status, $what" 2 "$status"
}

# The client's calls in order, without answers, lookups or the application's creation.
standin_calls() { sed -n 's/^call \(.*\) -> .*/\1/p' "$STANDIN_LOG"; }

# The number of live references at the log's last line (a call, or a client's release).
standin_last_refs() { tail -n 1 "$STANDIN_LOG" | sed -n 's/.* refs=\([0-9]*\)$/\1/p'; }

# The same once the log has stopped growing for a moment: a client releases what a handler held after
# the handler's last call.
standin_settled_refs() {
  standin_wait_still
  standin_last_refs
}

# Waits until the log has stopped growing for a moment (0.3 s; at most 9 s are waited).
standin_wait_still() { e2e_wait_still "$STANDIN_LOG"; }

# Whether the log has as many lines as when this was last asked.
standin_log_still() { e2e_file_still "$STANDIN_LOG"; }

# A jq query on the stand-in's state file, printed compactly.
standin_state() { jq -c "$1" "$STANDIN_STATE"; }

# Waits up to $2 tenths of a second until the state file answers query $1 with $3.
standin_wait_state() {
  e2e_wait_until "$2" 0.1 standin_state_is "$1" "$3" || true
  e2e_expect "stand-in state $1" "$3" "$(standin_state "$1")"
}

standin_state_is() { [ "$(standin_state "$1" 2>/dev/null)" == "$2" ]; }

# Waits up to $2 tenths of a second until the log holds a call line matching the grep pattern $1;
# with $3, one after the first $3 calls. (grep reads to the end: a grep -q that stops at the first
# match would break the pipe under a long log, and pipefail would take that for no match.)
standin_wait_call() {
  e2e_wait_until "$2" 0.1 standin_has_call "$1" "${3:-0}" || e2e_fail "no call matching '$1' in the stand-in's log"
}

standin_has_call() { standin_calls | tail -n +"$(($2 + 1))" | grep -- "$1" >/dev/null; }

# The number of calls in the log.
standin_call_count() { standin_calls | wc -l; }

# Waits up to $2 tenths of a second until the log holds at least $1 calls.
standin_wait_count() {
  e2e_wait_until "$2" 0.1 standin_has_count "$1" || e2e_fail "the stand-in's log has $(standin_call_count) calls, not $1"
}

standin_has_count() { [ "$(standin_call_count)" -ge "$1" ]; }

# The start of a long press: the stand-in serves the level with 300-vertex surfaces, Quorvil reads
# both, ADJOIN is released and the search has begun (the move surface's vertices are being set).
quorvil_start_long_press() {
  standin_start "$E2E_LEVELS/large-surfaces.json" "$E2E_TMP/calls.log"
  quorvil_start "$E2E_TMP/watch.log"
  e2e_step wait-text MoveBox "1 0" 10000
  e2e_step post-mouseup AdjoinButton left
  standin_wait_call '^sector\[1\]\.SetVertex' 300
}

# The driver with only the line ends' CRs taken off, so a CR inside a text stays.
e2e_driver_raw() { e2e_driver_run raw "$@"; }
