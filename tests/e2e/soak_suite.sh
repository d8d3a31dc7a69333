#!/usr/bin/env bash
# Runs the whole Wine suite again and again on one build, with a CPU load beside it, to show that it
# passes every time on a busy machine.
#
#   bash tests/e2e/soak_suite.sh [RUNS [JOBS [LOAD]]]
#
# RUNS runs (default 10) of tests/e2e/run_all.sh, JOBS tests at once (default 4), with LOAD busy
# processes beside them (default 4), each ending on its own after an hour at most. The win64 build
# must be there (bash tests/e2e/run_all.sh builds it). Each run's logs and screenshots are kept in
# build/e2e-soak/run-N; the last line is "RUNS runs, SUITES suites, FAILURES failures", and the
# status is non-zero when any suite failed.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
runs="${1:-10}"
jobs="${2:-4}"
load="${3:-4}"
for n in "$runs" "$jobs" "$load"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "usage: soak_suite.sh [RUNS [JOBS [LOAD]]]" >&2; exit 2; }
done
[ -f "$root/build/win64/quorvil.exe" ] || { echo "no build/win64/quorvil.exe: build the win64 preset first" >&2; exit 2; }

soak="$root/build/e2e-soak"
rm -rf "$soak"
mkdir -p "$soak"

busy=()
stop_load() {
  [ "${#busy[@]}" -eq 0 ] || kill "${busy[@]}" 2>/dev/null
  wait "${busy[@]}" 2>/dev/null
  busy=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for _ in $(seq 1 "$load"); do
  timeout 3600 sh -c 'while :; do :; done' &
  busy+=($!)
done

started=$(date +%s)
suites=0
failures=0
failed_runs=()
for run in $(seq 1 "$runs"); do
  rm -rf "$root/build/e2e-artifacts"
  begun=$(date +%s)
  QUORVIL_E2E_NO_BUILD=1 QUORVIL_E2E_JOBS="$jobs" bash "$here/run_all.sh" >"$soak/run-$run.out" 2>&1
  mv "$root/build/e2e-artifacts" "$soak/run-$run"
  last="$(tail -n 1 "$soak/run-$run.out")"
  passed="$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1/p' <<<"$last")"
  failed="$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\2/p' <<<"$last")"
  if [ -z "$passed" ]; then
    passed=0
    failed=1
  fi
  suites=$((suites + passed + failed))
  failures=$((failures + failed))
  [ "$failed" -eq 0 ] || failed_runs+=("$run: $(grep '^failed:' "$soak/run-$run.out" | head -n 1)")
  echo "run $run: $last ($(($(date +%s) - begun)) s, load average $(cut -d' ' -f1-3 /proc/loadavg))"
done
stop_load
for line in "${failed_runs[@]}"; do echo "  run $line"; done
echo "with $jobs suites at a time and $load busy processes beside them, $(($(date +%s) - started)) s in all"
echo "$runs runs, $suites suites, $failures failures"
[ "$failures" -eq 0 ]
