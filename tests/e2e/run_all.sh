#!/usr/bin/env bash
# Builds the Windows program (win64 preset) and runs every Wine end-to-end test, one fresh prefix
# each. The last line is "N passed, N failed"; the status is non-zero when any test failed.
#   QUORVIL_E2E_NO_BUILD=1   use the build folder as it is
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
mkdir -p "$root/build/e2e-artifacts"

if [ "${QUORVIL_E2E_NO_BUILD:-0}" != 1 ]; then
  log="$root/build/e2e-artifacts/build.log"
  if ! (cd "$root" && cmake --preset win64 && cmake --build --preset win64 -j2) >"$log" 2>&1; then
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

passed=0
failed=0
failed_names=()
for test in "${tests[@]}"; do
  name="$(basename "$test" .sh)"
  log="$root/build/e2e-artifacts/$name.log"
  echo "== $name" >&2
  if bash "$test" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "   passed" >&2
  else
    failed=$((failed + 1))
    failed_names+=("$name")
    grep -E 'FAIL|missing|error' "$log" | head -n 20 >&2
    echo "   FAILED (log: build/e2e-artifacts/$name.log)" >&2
  fi
done
[ "$failed" -eq 0 ] || echo "failed: ${failed_names[*]}" >&2
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
