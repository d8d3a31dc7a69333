#!/usr/bin/env bash
# Checks the house style: clang-format on every C++ file, clang-tidy on the portable sources (the
# Windows files need the Windows headers, which the cross build checks with -Werror instead).
set -euo pipefail
cd "$(dirname "$0")/.."
#   bash scripts/lint.sh [build-folder]   both (default build folder: build/native)
#   bash scripts/lint.sh --format-only    clang-format alone
# A check whose tool is missing fails: it is not skipped.
need() {
  command -v "$1" >/dev/null || { echo "lint.sh: $1 is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
}
need clang-format
[ "${1:-}" = --format-only ] || need clang-tidy
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ "${#files[@]}" -gt 0 ] || { echo "lint.sh: no C++ files found" >&2; exit 2; }
clang-format --dry-run -Werror "${files[@]}"
if [ "${1:-}" = --format-only ]; then
  echo "formatting checked"
  exit 0
fi
build=${1:-build/native}
[ -f "$build/compile_commands.json" ] || { echo "configure $build first (cmake --preset native)"; exit 2; }
mapfile -t portable < <(git ls-files 'src/*.cpp' 'standin/*.cpp' | grep -v '_win\.cpp$')
[ "${#portable[@]}" -gt 0 ] || { echo "lint.sh: no portable sources found for clang-tidy" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
# A few files to a process, as many processes as the machine has cores: each file is checked alone.
printf '%s\0' "${portable[@]}" |
  xargs -0 -n 4 -P "$(nproc)" clang-tidy -p "$build" --quiet >"$out" 2>&1 || status=$?
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed|^Use -header-filter' "$out" || true
[ "$status" -eq 0 ] || { echo "clang-tidy found problems"; exit 1; }
echo "style checks passed"
