#!/usr/bin/env bash
# Several lines at full load recorded by one `quenlar --capture` process without a window: LINES
# simulators (default 8, each --load 100 on a pseudo-terminal of its own) as ports 1..LINES, the
# capture's CPU as a share of one core over SECONDS (default 60; user + system time of all its
# threads from /proc/PID/stat) after a settling time, its resident memory at the start and the end
# of the span, then the capture decoded: every line's frames, as many as its simulator wrote in
# the span, none lost. For each build folder in turn (default build).
#   scripts/capturelines.sh [lines] [seconds] [build folder ...]
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-8}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
sims=() capture=""
stop_all() {
  for p in "${sims[@]}" $capture; do kill "$p" 2>/dev/null || true; done
  for p in "${sims[@]}" $capture; do wait "$p" 2>/dev/null || true; done
  sims=() capture=""
}
trap 'stop_all; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

for b in "${builds[@]}"; do
  build=$(realpath "$b")
  echo "== $build: $lines lines, $seconds s"
  ports=()
  for n in $(seq 1 "$lines"); do
    "$build/quenlar-sim" --seed "$n" --load 100 --log-tx "$work/tx$n.txt" >"$work/sim$n.out" 2>&1 &
    sims+=($!)
    until grep -q QUENLAR_COM1 "$work/sim$n.out"; do sleep 0.1; done
    export "QUENLAR_COM$n=$(grep QUENLAR_COM1 "$work/sim$n.out" | cut -d= -f2)"
    ports+=("$n")
  done
  rm -f "$work/lines.pcapng"
  "$build/quenlar-cli" --capture "$work/lines.pcapng" "${ports[@]}" >"$work/capture.out" 2>&1 &
  capture=$!
  sleep 5
  rss0=$(rss_kb "$capture") t0=$(cpu_ticks "$capture") s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$capture") s1=$(date +%s.%N) rss1=$(rss_kb "$capture")
  kill -INT "$capture"
  wait "$capture" || true
  capture=""
  stop_all
  echo "capture CPU: $(echo "scale=2; 100 * ($t1 - $t0) / $ticks / ($s1 - $s0)" | bc) % of one core"
  echo "resident memory: $rss0 KB, $seconds s later $rss1 KB"
  cat "$work/capture.out"
  "$build/quenlar-cli" --decode --all "$work/lines.pcapng" >"$work/decoded.txt"
  lost=0
  for n in "${ports[@]}"; do
    device=$(printenv "QUENLAR_COM$n")
    # The frames the simulator wrote, and the line's frames the capture holds (dropped bytes,
    # two digits, are none of them), in order.
    grep '^F ' "$work/tx$n.txt" | cut -c3- | sed 's/ $//' >"$work/written$n.txt"
    # A capture of one line names no line.
    prefix="$device: "
    [ "$lines" -gt 1 ] || prefix=""
    grep "^$prefix" "$work/decoded.txt" | cut -c$((${#prefix} + 1))- | tr -d '\r' |
      sed 's/ $//' | grep -v '^..$' >"$work/kept$n.txt" || true
    kept=$(wc -l <"$work/kept$n.txt")
    # Where the capture's first frame stands among those written: from there on, every one.
    missing=$(python3 - "$work/written$n.txt" "$work/kept$n.txt" <<'PY'
import sys
written = open(sys.argv[1]).read().split('\n')
kept = [l for l in open(sys.argv[2]).read().split('\n') if l]
best = len(kept)
for i, w in enumerate(written):
    if kept and w == kept[0]:
        n = 0
        while n < len(kept) and i + n < len(written) and written[i + n] == kept[n]:
            n += 1
        best = min(best, len(kept) - n)
print(best)
PY
)
    echo "line $n ($device): $kept frames kept, $missing not in the order written"
    lost=$((lost + missing))
  done
  echo "frames lost or out of order: $lost"
done
