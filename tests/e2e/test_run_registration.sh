#!/usr/bin/env bash
# scripts/run.sh leaves no registration behind. Run with the test's prefix and build and no display
# (it then ends by itself), ended by itself, stopped midway by Ctrl+C, and killed midway and run again:
# each time the registry keys of JED.App and of the stand-in's class, exported with `reg export`, are
# afterwards what they were before, and quorvil.exe started alone shows "START JED (v9+) BEFORE USE"
# with no stand-in process started for it. An installed editor's JED.App stays as it was, too.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
for f in standin-editor.exe; do
  [ -f "$E2E_BUILD/$f" ] || { e2e_log "missing $E2E_BUILD/$f: build the win64 preset first"; exit 2; }
done
e2e_boot

ours='{636FDFE6-E525-45B8-9C1A-A9B4F8463A26}'
keys=("HKLM\\Software\\Classes\\JED.App" "HKLM\\Software\\Classes\\CLSID\\$ours"
  "HKCU\\Software\\Classes\\JED.App" "HKCU\\Software\\Classes\\CLSID\\$ours")
run_out="$E2E_TMP/run.out"

# Every key's export, one after the other ("(no key)" for a key that is not there).
export_keys() {
  local key file
  for key in "${keys[@]}"; do
    file="$E2E_TMP/export.reg"
    rm -f "$file"
    echo "== $key"
    if e2e_wine reg export "$key" "$(e2e_winpath "$file")" >/dev/null 2>&1; then
      iconv -f UTF-16LE -t UTF-8 "$file" | sed '1s/^\xEF\xBB\xBF//' | tr -d '\r'
    else
      echo "(no key)"
    fi
  done
}

# The prefix's server and desktop again, as the boot left them, after run.sh ended its session.
resume_session() {
  # run.sh ends its session itself (it is the test's): then there is no server left to end.
  e2e_end_wine || true
  "$E2E_WINESERVER" -p
  e2e_hold_desktop || exit 2
}

# run.sh in a process group of its own, as from a terminal of its own; sets RUN_PID. A command started
# in the background of a script ignores SIGINT, and a shell cannot trap what it was started ignoring:
# so SIGINT is set back to its default first, as a terminal leaves it.
start_run() {
  : >"$run_out"
  env -u DISPLAY QUORVIL_PREFIX="$WINEPREFIX" QUORVIL_BUILD="$E2E_BUILD" QUORVIL_RUN_NO_BUILD=1 \
    setsid env --default-signal=INT bash "$E2E_ROOT/scripts/run.sh" >"$run_out" 2>&1 </dev/null &
  RUN_PID=$!
}

run_said() { grep -q -F "$1" "$run_out"; }

# Waits until run.sh says $1 (at most 5 minutes), then sends its process group signal $2.
stop_run_at() {
  if ! e2e_poll 3000 0.1 run_said "$1"; then
    e2e_fail "run.sh did not say '$1' within 5 minutes; it said: $(tr '\n' '|' <"$run_out")"
  fi
  kill -"$2" -- "-$RUN_PID" 2>/dev/null || e2e_fail "run.sh's process group was gone before SIG$2"
  local status=0
  wait "$RUN_PID" || status=$?
  sed 's/^/    run.sh| /' "$run_out" >&2
  RUN_STATUS=$status
}

# Quorvil alone, with no editor running: the START JED box, and no stand-in process.
expect_refusal_alone() {
  local what="$1"
  quorvil_watch "$E2E_TMP/watch-$2.log"
  e2e_step wait-box Quorvil 60000
  e2e_expect "$what: Quorvil's box alone" "START JED (v9+) BEFORE USE" "$(e2e_field "$E2E_OUT" text)"
  local standin status=0
  standin="$(e2e_driver proc-stats standin-editor.exe)" || status=$?
  e2e_expect "$what: stand-in processes found while the box is up" \
    "error: proc-stats: looked for a process or window named \"standin-editor.exe\", found none" \
    "$(printf '%s\n' "$standin" | grep '^error: ' | head -n 1)"
  e2e_step click-ok Quorvil
  quorvil_wait_end "after the START JED box"
}

expect_keys_as_before() {
  local after
  after="$(export_keys)"
  if [ "$after" == "$before" ]; then
    e2e_log "ok: $1: the keys are as before"
  else
    e2e_fail "$1: the keys differ from before: $(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | tr '\n' '|')"
  fi
}

before="$(export_keys)"
printf '%s\n' "$before" | sed 's/^/    before| /' >&2

e2e_log "--- run.sh to its end"
start_run
status=0
wait "$RUN_PID" || status=$?
sed 's/^/    run.sh| /' "$run_out" >&2
e2e_expect "status of run.sh" 0 "$status"
run_said "Quorvil ended with status 0" || e2e_fail "run.sh did not run Quorvil to its end"
resume_session
expect_keys_as_before "after run.sh"
expect_refusal_alone "after run.sh" ended

e2e_log "--- run.sh stopped by Ctrl+C once Quorvil starts"
start_run
stop_run_at "starting Quorvil" INT
e2e_expect "status of run.sh after Ctrl+C" 130 "$RUN_STATUS"
run_said "the stand-in's registration is removed" || e2e_fail "run.sh stopped by Ctrl+C did not say it removed the registration"
resume_session
expect_keys_as_before "after run.sh stopped by Ctrl+C"
expect_refusal_alone "after run.sh stopped by Ctrl+C" int

e2e_log "--- run.sh killed once Quorvil starts, then run again"
# A killed run.sh cannot remove its folder of temporary files: the test does.
run_tmps_before="$(ls -d /tmp/quorvil-run.* 2>/dev/null || true)"
start_run
stop_run_at "starting Quorvil" KILL
resume_session
for dir in $(ls -d /tmp/quorvil-run.* 2>/dev/null || true); do
  grep -qxF "$dir" <<<"$run_tmps_before" || [ ! -f "$dir/register.out" ] || rm -rf "$dir"
done
left="$(export_keys)"
[ "$left" != "$before" ] || e2e_fail "a run.sh killed midway left no registration: the case shows nothing"
start_run
status=0
wait "$RUN_PID" || status=$?
sed 's/^/    run.sh| /' "$run_out" >&2
e2e_expect "status of run.sh after the killed one" 0 "$status"
resume_session
expect_keys_as_before "after a killed run.sh and another run"
expect_refusal_alone "after a killed run.sh and another run" again

e2e_log "--- an installed editor's JED.App"
editor='{0BADC0DE-0000-4000-8000-00000000ED17}'
e2e_wine reg add 'HKLM\Software\Classes\JED.App\CLSID' /ve /d "$editor" /f >/dev/null
before="$(export_keys)"
start_run
status=0
wait "$RUN_PID" || status=$?
sed 's/^/    run.sh| /' "$run_out" >&2
e2e_expect "status of run.sh beside an installed editor" 1 "$status"
run_said "registering the stand-in failed" || e2e_fail "run.sh did not say why it could not register the stand-in"
resume_session
expect_keys_as_before "after run.sh beside an installed editor"
e2e_finish
