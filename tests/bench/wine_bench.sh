#!/usr/bin/env bash
# The Wine benchmark: one ADJOIN press whose every trial fails, out of process against
# standin-editor.exe, made by three clients in turn:
#   windowless    quorvil-press-client.exe windowless: the press's calls with raw IDispatch, no window
#   bare window   quorvil-press-client.exe window: the same calls behind a bare Win32 window with
#                 Quorvil's child controls
#   quorvil.exe   the program itself, ADJOIN pressed through the driver
#   fast          quorvil.exe with its fast search ticked (HKCU\Software\Quorvil, FastSearch = 1)
# on a level of two n-vertex surfaces that never adjoin, whose moving sector has 6 surfaces, with all
# three checks ticked (standin/levels/make_levels.py bench). Each client gets a fresh stand-in; the
# clients take turns, in reversed order every other round, so that the machine's ups and downs fall
# on all of them alike. Prints the seconds of every run, the medians, the editor calls and name
# lookups counted in the stand-in's log, and the ratios to the windowless and the bare-window client;
# the three default clients must make the very same calls (their stand-in logs are compared). The fast
# search makes calls of its own: its ratio to quorvil.exe's usual search is printed apart, by the
# clock and by the round trips (calls and lookups) counted.
#
#   bash tests/bench/wine_bench.sh [n (64)] [rounds (2)] [clients ("windowless window quorvil fast")]
#
# Build the win64 preset first (quorvil.exe, standin-editor.exe, quorvil-driver.exe,
# quorvil-press-client.exe). A run of n = 64 takes minutes (2 to 10 per client, as busy as the machine
# is); n = 16 a sixteenth of that.
# Not a test: it fails only when a client does not make the press it should.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/standin_lib.sh"

n="${1:-64}"
rounds="${2:-2}"
read -r -a clients <<<"${3:-windowless window quorvil fast}"
surfaces=6
client="$E2E_BUILD/quorvil-press-client.exe"
for f in "$client" "$E2E_STANDIN"; do
  [ -f "$f" ] || { e2e_log "missing $f: build the win64 preset first"; exit 2; }
done
e2e_boot

level="$E2E_TMP/bench-level.json"
python3 "$E2E_ROOT/standin/levels/make_levels.py" bench "$level" "$n" "$surfaces"
# Every trial: 6n + 8S + 16 calls, over 2n trials; before them 2n + 16. The fast search's trial makes
# n + 3S + 8, the first also fetching the move sector's S surfaces and their count; it reads the stay
# surface once before them (2n), and puts the move surface back once after them (n + S + 4).
expected=$((2 * n * (6 * n + 8 * surfaces + 16) + 2 * n + 16))
expected_fast=$((2 * n * (n + 3 * surfaces + 8) + 4 * n + 16 + surfaces + 1 + n + surfaces + 4))
timeout_ms=$((expected * 20 + 60000))
results="$E2E_TMP/results"
: >"$results"

# The press's calls and lookups in a stand-in log: from the first lookup of Level on.
press_calls() { sed -n '/GetIDsOfNames("Level")/,$p' "$1" | grep -c '^call ' || true; }
press_lookups() { sed -n '/GetIDsOfNames("Level")/,$p' "$1" | grep -c '^lookup ' || true; }

# run_client <name> <round>: one run on a fresh stand-in; appends "<name> <seconds> <calls> <lookups>"
# to $results.
run_client() {
  local name="$1" log="$E2E_TMP/$1-$2.log" seconds=""
  # Every run on a fresh wineserver, with Wine's own services started anew: with one server for the
  # whole benchmark, a client with windows ran 5 to 20 % slower right after another client with
  # windows than after the windowless one, whichever the two were. The services start with the first
  # program and are given a few seconds to settle before the run, whose clock would otherwise share
  # their start with the raw clients more than with quorvil.exe, timed from its press.
  "$E2E_WINESERVER" -k
  "$E2E_WINESERVER" -w
  "$E2E_WINESERVER" -p
  e2e_wine cmd /c exit >/dev/null || true
  if [ "$name" == fast ]; then
    e2e_wine reg add 'HKCU\Software\Quorvil' /v FastSearch /t REG_DWORD /d 1 /f >/dev/null
  else
    e2e_wine reg delete 'HKCU\Software\Quorvil' /v FastSearch /f >/dev/null 2>&1 || true
  fi
  sleep 5
  standin_start "$level" "$log"
  case "$name" in
    windowless | window)
      local out status=0
      out="$(e2e_wine "$client" "$name")" || status=$?
      printf '%s\n' "$out" | sed 's/^/    | /' >&2
      [ "$status" -eq 0 ] || e2e_fail "the $name client ended with status $status"
      seconds="$(e2e_field "$out" seconds)"
      ;;
    quorvil | fast)
      "$E2E_WINE" "$E2E_BUILD/quorvil.exe" >>"$E2E_TMP/quorvil.out" 2>&1 </dev/null &
      local quorvil_pid=$!
      e2e_step wait-window "$E2E_MAIN_CAPTION" 20000
      e2e_step wait-text MoveBox "2 0" 10000
      e2e_step time-mouseup AdjoinButton left Quorvil "$timeout_ms"
      e2e_expect "quorvil.exe's message after the press" "CANNOT MAKE A VALID ADJOIN" "$(e2e_field "$E2E_OUT" text)"
      seconds="$(e2e_field "$E2E_OUT" seconds)"
      e2e_step click-ok Quorvil
      e2e_step wait-gone Quorvil 5000
      e2e_step post-close
      wait "$quorvil_pid" || e2e_fail "quorvil.exe did not end cleanly"
      ;;
  esac
  standin_close
  local calls lookups want="$expected"
  [ "$name" == fast ] && want="$expected_fast"
  calls="$(press_calls "$log")"
  lookups="$(press_lookups "$log")"
  [ "$calls" -eq "$want" ] || e2e_fail "$name made $calls calls in round $2, not $want"
  [ -n "$seconds" ] || { e2e_fail "$name gave no time in round $2"; seconds=nan; }
  e2e_log "round $2, $name: $seconds s, $calls calls, $lookups lookups"
  echo "$name $seconds $calls $lookups" >>"$results"
}

e2e_log "n = $n, S = $surfaces: $expected editor calls per press ($expected_fast fast), $rounds rounds of ${clients[*]}"
for round in $(seq 1 "$rounds"); do
  order=("${clients[@]}")
  if [ $((round % 2)) -eq 0 ]; then
    order=()
    for ((i = ${#clients[@]} - 1; i >= 0; i--)); do order+=("${clients[i]}"); done
  fi
  for name in "${order[@]}"; do run_client "$name" "$round"; done
done

# The same calls, answers and releases, line for line, from every default client.
for name in windowless window; do
  [ -f "$E2E_TMP/$name-1.log" ] && [ -f "$E2E_TMP/quorvil-1.log" ] || continue
  if cmp -s "$E2E_TMP/$name-1.log" "$E2E_TMP/quorvil-1.log"; then
    e2e_log "ok: the $name client's stand-in log is quorvil.exe's, line for line"
  else
    e2e_fail "the $name client's calls differ from quorvil.exe's"
    diff "$E2E_TMP/$name-1.log" "$E2E_TMP/quorvil-1.log" | head -n 10 >&2 || true
  fi
done

report="$E2E_ARTIFACTS/wine_bench.txt"
{
  echo "Wine benchmark: one failing ADJOIN press, n = $n, S = $surfaces, all three checks"
  echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), $("$E2E_WINE" --version 2>/dev/null)"
  python3 - "$results" <<'EOF'
import statistics
import sys

runs = {}
calls = {}
lookups = {}
for line in open(sys.argv[1]):
    name, seconds, count, looked_up = line.split()
    runs.setdefault(name, []).append(float(seconds))
    calls[name] = int(count)
    lookups[name] = int(looked_up)
labels = {"windowless": "windowless client", "window": "bare-window client", "quorvil": "quorvil.exe",
          "fast": "quorvil.exe, fast"}
median = {name: statistics.median(times) for name, times in runs.items()}


def ratio(name, other):
    return "%13.3f" % (median[name] / median[other]) if other in median else "%13s" % "-"


print("%-20s %-28s %9s %8s %8s %11s %13s %13s" % ("client", "seconds (each round)", "median s", "calls",
                                                   "lookups", "us per call", "x windowless", "x bare window"))
for name in ("windowless", "window", "quorvil", "fast"):
    if name not in runs:
        continue
    print("%-20s %-28s %9.2f %8d %8d %11.0f %s %s" % (
        labels[name], " ".join("%.2f" % t for t in runs[name]), median[name], calls[name], lookups[name],
        median[name] / calls[name] * 1e6, ratio(name, "windowless"), ratio(name, "window")))
if "fast" in runs and "quorvil" in runs:
    trips = {name: calls[name] + lookups[name] for name in ("fast", "quorvil")}
    paired = [f / q for f, q in zip(runs["fast"], runs["quorvil"])]
    print("fast / usual search of quorvil.exe: %.3f by the medians; each round %s; round trips %d / %d = %.3f" % (
        median["fast"] / median["quorvil"], " ".join("%.3f" % r for r in paired), trips["fast"], trips["quorvil"],
        trips["fast"] / trips["quorvil"]))
# Each round's clients ran one after the other, so a round's ratio leaves out what drifts slowly (the
# machine's other load); their median is the figure least moved by it.
if len(runs.get("quorvil", [])) == len(runs.get("window", [])) == len(runs.get("windowless", [])) > 0:
    for other in ("window", "windowless"):
        paired = [q / o for q, o in zip(runs["quorvil"], runs[other])]
        print("quorvil.exe / %s client, each round: %s; median %.3f" % (
            "bare-window" if other == "window" else other, " ".join("%.3f" % r for r in paired),
            statistics.median(paired)))
EOF
} | tee "$report"
e2e_log "results: build/e2e-artifacts/wine_bench.txt"
e2e_finish
