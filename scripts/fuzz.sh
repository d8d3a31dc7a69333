#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for the given number of seconds (default 60), starting
# from the seed corpus in tests/fuzz/corpus. New inputs go to a scratch folder, not into the repository.
#   bash scripts/fuzz.sh 600     # a longer run
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
jobs="$(nproc)"
cmake --build --preset fuzz -j"$jobs" --target convert_fuzz level_file_fuzz journal_fuzz pair_plan_fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The targets run side by side, as many at a time as there are processors; each for the seconds given.
fuzz_one() {
  local target="$1" name rc=0
  name=$(basename "$target" _fuzz)
  mkdir -p "$scratch/$name"
  "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$scratch/$name-" "$scratch/$name" "tests/fuzz/corpus/$name" \
    >"$scratch/$name.log" 2>&1 || rc=$?
  echo "$rc" >"$scratch/$name.rc"
}
targets=(build/fuzz/tests/fuzz/*_fuzz)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "-- fuzzing $(basename "$target" _fuzz) for ${seconds}s"
  fuzz_one "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  echo "-- $name"
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==|SUMMARY)' "$scratch/$name.log" || true
  rc="$(cat "$scratch/$name.rc" 2>/dev/null || echo 1)"
  if [ "$rc" -ne 0 ]; then
    tail -n 40 "$scratch/$name.log"
    mkdir -p build/fuzz-findings && cp "$scratch/$name"-* build/fuzz-findings/ 2>/dev/null || true
    echo "fuzzing $name found a fault"
    failed=1
  fi
done
exit "$failed"
