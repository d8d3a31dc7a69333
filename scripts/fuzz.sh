#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for the given number of seconds (default 60), starting
# from the seed corpus in tests/fuzz/corpus. New inputs go to a scratch folder, not into the repository.
#   bash scripts/fuzz.sh 600     # a longer run
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target convert_fuzz level_file_fuzz journal_fuzz pair_plan_fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in build/fuzz/tests/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$scratch/$name"
  echo "-- fuzzing $name for ${seconds}s"
  rc=0
  "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$scratch/$name-" "$scratch/$name" "tests/fuzz/corpus/$name" \
    >"$scratch/$name.log" 2>&1 || rc=$?
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==|SUMMARY)' "$scratch/$name.log" || true
  if [ "$rc" -ne 0 ]; then
    tail -n 40 "$scratch/$name.log"
    mkdir -p build/fuzz-findings && cp "$scratch/$name"-* build/fuzz-findings/ 2>/dev/null || true
    echo "fuzzing $name found a fault"
    exit 1
  fi
done
