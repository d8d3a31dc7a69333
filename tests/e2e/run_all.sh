#!/usr/bin/env bash
# Builds the Windows program (win64 preset) and runs every Wine end-to-end test, one fresh prefix
# each: a prefix is booted once for the run, and each test gets a copy of it (e2e_boot_prefix). The
# last line is "N passed, N failed"; the status is non-zero when any test failed.
#   QUORVIL_E2E_NO_BUILD=1   use the build folder as it is
#   QUORVIL_E2E_JOBS=N       how many tests run at once (default: the processors this may use, at
#                            least 2)
#   QUORVIL_E2E_BOOT_EACH=1  every test boots its prefix itself, as when run alone
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
mkdir -p "$root/build/e2e-artifacts"

if [ "${QUORVIL_E2E_NO_BUILD:-0}" != 1 ]; then
  log="$root/build/e2e-artifacts/build.log"
  if ! (cd "$root" && cmake --preset win64 && cmake --build --preset win64 -j"$(nproc)") >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "the win64 build failed (see build/e2e-artifacts/build.log)" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
fi

shopt -s nullglob
tests=("$here"/test_*.sh)
shopt -u nullglob
if [ "${#tests[@]}" -eq 0 ]; then
  echo "no end-to-end tests (test_*.sh) found in $here" >&2
  echo "0 passed, 1 failed"
  exit 1
fi

# As many at a time as there are processors, at least two: each has its own prefix and display, and
# most of a test's time is spent waiting on Wine. QUORVIL_E2E_JOBS=1 runs them one after the other.
cores="$(nproc)"
jobs="${QUORVIL_E2E_JOBS:-$((cores > 2 ? cores : 2))}"

# The prefix every test copies, booted once on a display of its own; removed at the end.
booted_tmp=""
end_booted() {
  [ -n "$booted_tmp" ] || return 0
  (
    export WINEPREFIX="$booted_tmp/prefix"
    socket_dir="$(source "$here/lib.sh" && e2e_socket_dir)"
    rm -rf "$booted_tmp"
    [ -z "$socket_dir" ] || rm -rf "$socket_dir"
  )
}
if [ "${QUORVIL_E2E_BOOT_EACH:-0}" != 1 ]; then
  booted_tmp="$(mktemp -d /tmp/quorvil-e2e-booted.XXXXXX)"
  trap end_booted EXIT
  trap 'exit 130' INT TERM
  if ! (
    unset QUORVIL_E2E_BOOTED_PREFIX E2E_SCREEN
    source "$here/lib.sh"
    E2E_TMP="$booted_tmp"
    export WINEPREFIX="$booted_tmp/prefix"
    # Wine's menu and file-type entries go into the boot's own folder, not the user's home.
    export XDG_DATA_HOME="$booted_tmp/xdg-data" XDG_CONFIG_HOME="$booted_tmp/xdg-config"
    e2e_start_display || exit 1
    status=0
    e2e_boot_prefix || status=$?
    e2e_end_wine
    e2e_stop_display
    exit "$status"
  ) >"$root/build/e2e-artifacts/boot.log" 2>&1; then
    cat "$root/build/e2e-artifacts/boot.log" >&2
    echo "booting the prefix the tests copy failed (see build/e2e-artifacts/boot.log)" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
  export QUORVIL_E2E_BOOTED_PREFIX="$booted_tmp/prefix"
fi
declare -A pid_of=()
# Each test's own time, kept beside its log: the wall clock's seconds, and the CPU seconds (user and
# system) of the processes it waited for (Wine's clients; not the wineserver, which no test waits for).
run_one() {
  local name="$1" status=0
  local TIMEFORMAT='%R %U %S'
  { time bash "$here/$name.sh" >"$root/build/e2e-artifacts/$name.log" 2>&1 || status=$?; } \
    2>"$root/build/e2e-artifacts/$name.time"
  return "$status"
}
# "W s, CPU U + S s" for test $1.
time_of() {
  local wall user sys
  read -r wall user sys <"$root/build/e2e-artifacts/$1.time" 2>/dev/null || { echo "time not kept"; return 0; }
  echo "$wall s, CPU $user + $sys s"
}
report() {
  local name="$1" status="$2"
  echo "== $name" >&2
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "   passed ($(time_of "$name"))" >&2
  else
    failed=$((failed + 1))
    failed_names+=("$name")
    grep -E 'FAIL|missing|error' "$root/build/e2e-artifacts/$name.log" | head -n 20 >&2
    echo "   FAILED ($(time_of "$name"); log: build/e2e-artifacts/$name.log)" >&2
  fi
}

passed=0
failed=0
failed_names=()
names=()
for test in "${tests[@]}"; do names+=("$(basename "$test" .sh)"); done
# The dearest tests start first, so that the last to end is not a long one started late; the others
# follow in their names' order. The dearest are those with the longest searches and the most sections.
dearest=(test_one_quorvil test_adjoin_key test_stop test_search_report test_journal test_fast_search
  test_input_during_press test_run_registration test_register test_report_corners)
order=()
for name in "${dearest[@]}"; do
  [[ " ${names[*]} " != *" $name "* ]] || order+=("$name")
done
for name in "${names[@]}"; do
  [[ " ${dearest[*]} " == *" $name "* ]] || order+=("$name")
done
# Started dearest first, at most $jobs at once; reported in their names' order as each one's turn comes.
for name in "${order[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
  pid_of[$name]=$!
done
for name in "${names[@]}"; do
  status=0
  wait "${pid_of[$name]}" || status=$?
  report "$name" "$status"
done
[ "$failed" -eq 0 ] || echo "failed: ${failed_names[*]}" >&2
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
