#!/usr/bin/env bash
# What a client asks of Wine per editor call, counted rather than timed: one failing ADJOIN press
# (all three checks, S = 6) against standin-editor.exe out of process, at n = 4 and at n = 8, by each of
#   windowless    quorvil-press-client.exe windowless: the press's calls with raw IDispatch, no window
#   window        quorvil-press-client.exe window: the same behind a bare Win32 window with Quorvil's
#                 child controls
#   quorvil       quorvil.exe, started directly (not under the driver's run-watch), ADJOIN pressed by
#                 the driver
# Every run is on a fresh wineserver started with -d1, its trace in a file; the requests counted are
# those of the client's own threads (its first thread is the one whose init_first_thread names the
# client's Unix pid, the others those its threads create in their own process). Start-up and shut-down
# cost the same at both sizes, so the figure is (requests at n = 8 - requests at n = 4) over
# (calls at n = 8 - calls at n = 4), the calls counted in the stand-in's log (1,096 between the two).
# With "syscalls" as the third argument the same runs are made again under strace -c -f, without the
# trace, for the system calls per call.
#
#   bash tests/bench/wine_requests.sh [clients ("windowless window quorvil")] [repeats (1)] [syscalls]
#
# Build the win64 preset first. One repeat of the three clients takes about 3 minutes, 6 with syscalls.
# Prints every run, each client's figure per call (the median over the repeats), the ratios, and the
# requests (and system calls) whose count per call differs most between quorvil.exe and the bare-window
# client; QUORVIL_BUILD (lib.sh) names another build folder, e.g. one with an older quorvil.exe.
# Not a test: it fails only when a client does not make the press it should.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/standin_lib.sh"

read -r -a clients <<<"${1:-windowless window quorvil}"
repeats="${2:-1}"
syscalls="${3:-}"
surfaces=6
sizes=(4 8)
client="$E2E_BUILD/quorvil-press-client.exe"
for f in "$client" "$E2E_STANDIN"; do
  [ -f "$f" ] || { e2e_log "missing $f: build the win64 preset first"; exit 2; }
done
if [ -n "$syscalls" ] && ! command -v strace >/dev/null; then
  e2e_log "strace is not installed"
  exit 2
fi
e2e_boot

for n in "${sizes[@]}"; do
  python3 "$E2E_ROOT/standin/levels/make_levels.py" bench "$E2E_TMP/level-$n.json" "$n" "$surfaces"
done
results="$E2E_TMP/results"
: >"$results"

# The press's calls in a stand-in log: from the first lookup of Level on, as wine_bench.sh counts them.
press_calls() { sed -n '/GetIDsOfNames("Level")/,$p' "$1" | grep -c '^call ' || true; }

# count_requests <trace> <unix pid>: the requests of that process's threads, by name ("<count> <name>"
# lines, the total first as "<count> all").
count_requests() {
  python3 - "$1" "$2" <<'EOF'
import collections
import re
import sys

trace, unix_pid = sys.argv[1], sys.argv[2]
line_re = re.compile(r"([0-9a-f]{4}): (.*)")
request_re = re.compile(r"([a-z_0-9]+)\( ")
threads = set()  # the process's live threads, by the Windows thread id every trace line starts with
creating = set()  # its threads whose new_thread in their own process awaits its reply
counts = collections.Counter()
lines_of_process = 0  # every line of its threads: requests, replies, wake-ups, signals
with open(trace, errors="replace") as lines:
    for line in lines:
        match = line_re.match(line)
        if not match:
            continue
        tid, rest = match.groups()
        if tid not in threads:
            if not rest.startswith("init_first_thread( unix_pid=%s," % unix_pid):
                continue
            threads.add(tid)
        lines_of_process += 1
        request = request_re.match(rest)
        if request:
            counts[request.group(1)] += 1
            # ffffffff: the process's own handle to itself.
            if rest.startswith("new_thread( process=ffffffff,"):
                creating.add(tid)
        elif tid in creating and rest.startswith("new_thread() = 0 { tid="):
            creating.discard(tid)
            threads.add(rest[len("new_thread() = 0 { tid="):][:4])
        elif rest.startswith("*killed*"):
            # A thread id is handed out again once its thread is gone.
            threads.discard(tid)
print(sum(counts.values()), "all")
print(lines_of_process, "lines")
for name, count in sorted(counts.items()):
    print(count, name)
EOF
}

# The system calls in an strace -c summary, by name as count_requests prints them: its calls column.
count_syscalls() {
  awk '$1 ~ /^[0-9.]+$/ && NF >= 5 { print $4, ($NF == "total" ? "all" : $NF) }' "$1"
}

# run_client <name> <n> <repeat> <requests|syscalls>: one press on a fresh wineserver and stand-in;
# appends "<kind> <name> <n> <repeat> <calls> <count>" to $results, and keeps the counts by name in
# $E2E_TMP/<name>-<n>-<repeat>.<kind>.
run_client() {
  local name="$1" n="$2" repeat="$3" kind="$4"
  local run="$E2E_TMP/$name-$n-$repeat-$kind"
  local log="$run.log" trace="$run.trace" straced="$run.strace" pid status=0
  e2e_end_wine || true  # the run before ended its server already
  if [ "$kind" == requests ]; then
    "$E2E_WINESERVER" -p -d1 2>"$trace"
  else
    "$E2E_WINESERVER" -p
  fi
  e2e_wine cmd /c exit >/dev/null || true
  standin_start "$E2E_TMP/level-$n.json" "$log"
  local command=("$E2E_WINE")
  [ "$kind" == syscalls ] && command=(strace -f -c -o "$straced" "$E2E_WINE")
  case "$name" in
    windowless | window)
      "${command[@]}" "$client" "$name" >"$run.out" 2>>"$E2E_TMP/wine-stderr.log" </dev/null &
      pid=$!
      wait "$pid" || status=$?
      tr -d '\r' <"$run.out" | sed 's/^/    | /' >&2
      [ "$status" -eq 0 ] || e2e_fail "the $name client ended with status $status"
      ;;
    quorvil)
      "${command[@]}" "$E2E_BUILD/quorvil.exe" >>"$E2E_TMP/quorvil.out" 2>&1 </dev/null &
      pid=$!
      e2e_step wait-window "$E2E_MAIN_CAPTION" 20000
      e2e_step wait-text MoveBox "2 0" 10000
      e2e_step time-mouseup AdjoinButton left Quorvil 600000
      e2e_expect "quorvil.exe's message after the press" "CANNOT MAKE A VALID ADJOIN" "$(e2e_field "$E2E_OUT" text)"
      e2e_step click-ok Quorvil
      e2e_step wait-gone Quorvil 5000
      e2e_step post-close
      wait "$pid" || e2e_fail "quorvil.exe did not end cleanly"
      ;;
  esac
  standin_close
  # The whole trace is written once the server has ended.
  e2e_end_wine
  local calls count want=$((2 * n * (6 * n + 8 * surfaces + 16) + 2 * n + 16))
  calls="$(press_calls "$log")"
  [ "$calls" -eq "$want" ] || e2e_fail "$name made $calls calls at n = $n, not $want"
  local named="$E2E_TMP/$name-$n-$repeat.$kind"
  if [ "$kind" == requests ]; then
    count_requests "$trace" "$pid" >"$named"
    echo "lines $name $n $repeat $calls $(sed -n 's/ lines$//p' "$named")" >>"$results"
    rm -f "$trace"  # tens of MB a run
  else
    count_syscalls "$straced" >"$named"
  fi
  count="$(sed -n 's/ all$//p' "$named")"
  if [ -z "$count" ] || [ "$count" -eq 0 ]; then
    e2e_fail "no $kind counted for $name at n = $n"
    count=0
  fi
  e2e_log "repeat $repeat, $name, n = $n: $calls calls, $count $kind"
  echo "$kind $name $n $repeat $calls $count" >>"$results"
}

kinds=(requests)
[ -n "$syscalls" ] && kinds+=(syscalls)
e2e_log "n = ${sizes[*]}, S = $surfaces, ${kinds[*]}: $repeats repeats of ${clients[*]}"
for repeat in $(seq 1 "$repeats"); do
  order=("${clients[@]}")
  if [ $((repeat % 2)) -eq 0 ]; then
    order=()
    for ((i = ${#clients[@]} - 1; i >= 0; i--)); do order+=("${clients[i]}"); done
  fi
  for kind in "${kinds[@]}"; do
    for name in "${order[@]}"; do
      for n in "${sizes[@]}"; do run_client "$name" "$n" "$repeat" "$kind"; done
    done
  done
done

report="$E2E_ARTIFACTS/wine_requests.txt"
{
  echo "Wine requests per editor call: one failing ADJOIN press, n = ${sizes[1]} minus n = ${sizes[0]}, S = $surfaces"
  echo "machine: $(nproc) cores, $("$E2E_WINE" --version 2>/dev/null)"
  python3 - "$results" "$E2E_TMP" "${sizes[@]}" <<'EOF'
import collections
import statistics
import sys

results, folder, small, large = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
runs = collections.defaultdict(dict)  # (kind, name, repeat) -> {n: (calls, count)}
for line in open(results):
    kind, name, n, repeat, calls, count = line.split()
    runs[(kind, name, repeat)][n] = (int(calls), int(count))
labels = {"windowless": "windowless raw client", "window": "bare-window raw client", "quorvil": "quorvil.exe"}
per_call = collections.defaultdict(list)  # (kind, name) -> figure of every repeat
for (kind, name, repeat), sized in sorted(runs.items()):
    if small in sized and large in sized:
        (calls4, count4), (calls8, count8) = sized[small], sized[large]
        per_call[(kind, name)].append((count8 - count4) / (calls8 - calls4))
for kind in ("requests", "lines", "syscalls"):
    names = [name for name in labels if (kind, name) in per_call]
    if not names:
        continue
    median = {name: statistics.median(per_call[(kind, name)]) for name in names}
    print()
    print("%-24s %-34s %9s %13s %13s" % ("client", kind + " per call (each repeat)", "median", "x windowless",
                                          "x bare window"))
    for name in names:
        ratios = ["%13.4f" % (median[name] / median[other]) if other in median else "%13s" % "-"
                  for other in ("windowless", "window")]
        print("%-24s %-34s %9.3f %s %s" % (labels[name], " ".join("%.3f" % f for f in per_call[(kind, name)]),
                                           median[name], *ratios))


# A kind's counts by name per call (requests, or system calls), the mean over the repeats.
def by_name(kind, name):
    total = collections.Counter()
    repeats = 0
    for (counted, who, repeat), sized in runs.items():
        if counted != kind or who != name or small not in sized or large not in sized:
            continue
        counts = {}
        for n in (small, large):
            counts[n] = collections.Counter()
            for line in open("%s/%s-%s-%s.%s" % (folder, name, n, repeat, kind)):
                count, what = line.split()
                if what not in ("all", "lines"):
                    counts[n][what] = int(count)
        calls = sized[large][0] - sized[small][0]
        for what in set(counts[small]) | set(counts[large]):
            total[what] += (counts[large][what] - counts[small][what]) / calls
        repeats += 1
    return {what: value / repeats for what, value in total.items()} if repeats else None


for kind in ("requests", "syscalls"):
    ours, bare = by_name(kind, "quorvil"), by_name(kind, "window")
    if ours is None or bare is None:
        continue
    print()
    print("%s per call, quorvil.exe against the bare-window client (largest differences first):" % kind)
    print("%-32s %12s %12s %10s" % (kind[:-1], "quorvil.exe", "bare window", "difference"))
    names = sorted(set(ours) | set(bare), key=lambda r: -abs(ours.get(r, 0) - bare.get(r, 0)))
    for what in names[:10]:
        print("%-32s %12.3f %12.3f %+10.3f" % (what, ours.get(what, 0), bare.get(what, 0),
                                               ours.get(what, 0) - bare.get(what, 0)))
EOF
} | tee "$report"
# Every run's counts, by name too, for a second look once the prefix is gone.
(cd "$E2E_TMP" && shopt -s nullglob && tar -czf "$E2E_ARTIFACTS/wine_requests-runs.tar.gz" results ./*.requests ./*.syscalls)
e2e_log "results: build/e2e-artifacts/wine_requests.txt (every run's counts in wine_requests-runs.tar.gz)"
e2e_finish
