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

echo "== style: clang-format and clang-tidy"
bash scripts/lint.sh build/native

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j"$jobs"

if [ -x scripts/fuzz.sh ]; then
  echo "== short fuzzing runs"
  bash scripts/fuzz.sh 30
fi

echo "== Windows cross builds"
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  (cd "build/$preset" && cpack -G ZIP -C Release >/dev/null)
done

if [ -f tests/e2e/run_all.sh ]; then
  echo "== end to end under Wine"
  bash tests/e2e/run_all.sh
fi
