#!/usr/bin/env bash
# Runs every test: installs what is needed, builds natively and runs the unit and behaviour tests,
# checks the style (clang-format and clang-tidy), runs the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, fuzzes briefly, cross-builds the Windows program for 64 and 32 bits and
# packs both release ZIPs, and runs the end-to-end tests under Wine. Anything of this that is
# missing is an error, not a step skipped.
#
# The 64-bit cross build comes first, and the Wine stage runs from then on beside the native steps:
# most of a Wine test's time is spent waiting on Wine, so the builds beside it, run at a lower
# priority, take the cores it leaves. Every build uses as many jobs as there are processors this may
# use (nproc: taskset's too). What the Wine stage printed comes last, ending with its
# "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."

for script in scripts/setup.sh scripts/lint.sh scripts/fuzz.sh tests/e2e/run_all.sh; do
  [ -f "$script" ] || { echo "test.sh: $script is missing" >&2; exit 1; }
done

bash scripts/setup.sh

jobs="$(nproc)"
# Each step's heading says how long the run has taken so far, and so does its end.
step() {
  [ -z "${step_name:-}" ] || echo "== $step_name: done ($SECONDS s in)"
  step_name="$*"
  [ -z "$step_name" ] || echo "== $step_name ($SECONDS s in)"
}

step "Windows cross build, 64 bits, and its ZIP"
# Everything for 64 bits, the Wine tests' programs included.
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs"
(cd build/win64 && cpack -G ZIP -C Release >/dev/null)
step ""

mkdir -p build
wine_log="build/test-wine-stage.log"
rm -f "$wine_log.end"
echo "== end to end under Wine, beside the steps below ($SECONDS s in; its output: $wine_log)"
# In a process group of its own, so that a run that fails before it ends can end it and its tests.
setsid bash -c 'status=0; QUORVIL_E2E_NO_BUILD=1 bash tests/e2e/run_all.sh >"$1" 2>&1 || status=$?
  date +%s >"$1.end"; exit "$status"' wine-stage "$wine_log" </dev/null &
wine_pid=$!
started_at=$(($(date +%s) - SECONDS))
end_wine_stage() {
  [ -z "${wine_pid:-}" ] || kill -TERM -- "-$wine_pid" 2>/dev/null || true
}
trap end_wine_stage EXIT

# The builds beside the Wine stage give way to it.
low() { nice -n 10 "$@"; }

step "native build and tests"
low cmake --preset native >/dev/null
low cmake --build --preset native -j"$jobs"
low ctest --preset native -j"$jobs"

step "style: clang-format and clang-tidy"
low bash scripts/lint.sh build/native

step "includes run one way (the DEPS file of each source folder)"
python3 scripts/check_includes.py

step "native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
low cmake --preset asan >/dev/null
low cmake --build --preset asan -j"$jobs" --target win_tests host_tests core_tests standin_test
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 low ctest --preset asan -j"$jobs"

step "short fuzzing runs"
low bash scripts/fuzz.sh 15

step "Windows cross build, 32 bits, and its ZIP"
# For 32 bits what the release ships (the win32 preset configures no test programs: 32-bit code
# cannot run on these machines).
low cmake --preset win32 >/dev/null
low cmake --build --preset win32 -j"$jobs" --target quorvil standin-editor
(cd build/win32 && low cpack -G ZIP -C Release >/dev/null)
step ""

echo "== waiting for the Wine stage ($SECONDS s in)"
wine_status=0
wait "$wine_pid" || wine_status=$?
wine_pid=""
wine_end="$(cat "$wine_log.end" 2>/dev/null || true)"
echo "== end to end under Wine: done (${wine_end:+$((wine_end - started_at))} s in)"
cat "$wine_log"
[ "$wine_status" -eq 0 ] || exit "$wine_status"
echo "== all done in $SECONDS s"
