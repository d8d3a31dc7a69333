#!/usr/bin/env bash
# Runs every test: installs what is needed, builds natively and runs the unit and behaviour tests,
# again under AddressSanitizer and UndefinedBehaviorSanitizer, cross-builds the Windows program for
# 64 and 32 bits and packs both release ZIPs, and runs the end-to-end tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=2

echo "== native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

echo "== style: clang-format (clang-tidy too: bash scripts/lint.sh)"
bash scripts/lint.sh --format-only

echo "== includes run one way (the DEPS file of each source folder)"
python3 scripts/check_includes.py

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs" --target host_tests core_tests standin_test
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j"$jobs"

if [ -x scripts/fuzz.sh ]; then
  echo "== short fuzzing runs"
  bash scripts/fuzz.sh 15
fi

echo "== Windows cross builds"
# Everything for 64 bits, the Wine tests' programs included; for 32 bits what the release ships.
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs"
(cd build/win64 && cpack -G ZIP -C Release >/dev/null)
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" --target quorvil standin-editor
(cd build/win32 && cpack -G ZIP -C Release >/dev/null)

if [ -f tests/e2e/run_all.sh ]; then
  echo "== end to end under Wine"
  QUORVIL_E2E_NO_BUILD=1 bash tests/e2e/run_all.sh
fi
