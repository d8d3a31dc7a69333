#!/usr/bin/env bash
# Runs every test: installs what is needed, builds natively and runs the unit and behaviour tests,
# checks the style (clang-format and clang-tidy), runs the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, fuzzes briefly, cross-builds the Windows program for 64 and 32 bits and
# packs both release ZIPs, and runs the end-to-end tests under Wine. Anything of this that is
# missing is an error, not a step skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

for script in scripts/setup.sh scripts/lint.sh scripts/fuzz.sh tests/e2e/run_all.sh; do
  [ -f "$script" ] || { echo "test.sh: $script is missing" >&2; exit 1; }
done

bash scripts/setup.sh

jobs=2
# Each step's heading says how long the run has taken so far.
step() { echo "== $* ($SECONDS s in)"; }

step "native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

step "style: clang-format and clang-tidy"
bash scripts/lint.sh build/native

step "includes run one way (the DEPS file of each source folder)"
python3 scripts/check_includes.py

step "native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs" --target win_tests host_tests core_tests standin_test
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j"$jobs"

step "short fuzzing runs"
bash scripts/fuzz.sh 15

step "Windows cross builds"
# Everything for 64 bits, the Wine tests' programs included; for 32 bits what the release ships
# (the win32 preset configures no test programs: 32-bit code cannot run on these machines).
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs"
(cd build/win64 && cpack -G ZIP -C Release >/dev/null)
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" --target quorvil standin-editor
(cd build/win32 && cpack -G ZIP -C Release >/dev/null)

step "end to end under Wine"
QUORVIL_E2E_NO_BUILD=1 bash tests/e2e/run_all.sh
echo "== all done in $SECONDS s"
