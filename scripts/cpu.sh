#!/usr/bin/env bash
# The analyser's CPU at full line load: quenlar-sim --load 100 into the analyser over a
# pseudo-terminal, under an Xvfb of its own, in one view, for SECONDS after a settling time;
# the analyser's share of one core from /proc/PID/stat (user + system time of all its threads,
# over the elapsed time, in clock ticks).
#   scripts/cpu.sh [seconds] [status|details|chart|details-chart|hidden] [analyser ...]
# status is the compact view, details the view with the raw-traffic grids, chart the compact view
# with the Sync Chart open, details-chart both; hidden is the compact view unmapped, so that
# nothing is painted: what the program costs before any painting. The analysers default to
# build/quenlar; several are measured one after the other, ROUNDS times (default 1) in turn, so
# that old and new binaries share the machine's mood. The simulator is $BUILD/quenlar-sim (BUILD default build).
# SETTLE (default 5) seconds pass between the line's start and the measurement. With PERF=FILE
# the measured span is also recorded with perf record into FILE (the last analyser's), with frame
# pointers for its call graphs, or PERFCG=dwarf,16384 for Qt's code, which has none.
# PERFFREQ (default 499) is its sampling rate a second.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
view=${2:-status}
shift $(($# < 2 ? $# : 2))
analysers=("$@")
[ ${#analysers[@]} -gt 0 ] || analysers=(build/quenlar)
build=${BUILD:-build}
rounds=${ROUNDS:-1}
settle=${SETTLE:-5}
case $view in
  status | details | chart | details-chart | hidden) ;;
  *)
    echo "cpu.sh: the view is status, details, chart, details-chart or hidden, not '$view'" >&2
    exit 2
    ;;
esac
for a in "${analysers[@]}" "$build/quenlar-sim"; do
  [ -x "$a" ] || { echo "cpu.sh: no program $a" >&2; exit 2; }
done
ticks=$(getconf CLK_TCK)

work="" sim="" analyser="" xvfb=""
stop_all() {
  for p in $sim $analyser $xvfb; do kill "$p" 2>/dev/null || true; done
  for p in $sim $analyser $xvfb; do wait "$p" 2>/dev/null || true; done
  sim="" analyser="" xvfb=""
  if [ -n "$work" ]; then rm -rf "$work"; fi
  work=""
}
trap stop_all EXIT
trap 'exit 130' INT TERM

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# One line per thread of process $1: tid, CPU ticks, voluntary context switches (its wake-ups
# from sleep), name.
thread_ticks() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(awk '{print $14 + $15}' "$t/stat") $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status") $(cat "$t/comm")"
  done 2>/dev/null | sort
}
steal() { awk '/^cpu / {print $9}' /proc/stat; }

# Measures one analyser; prints its figure on one line.
measure() {
  local program=$1 display window height
  work=$(mktemp -d)
  # The analyser writes its traces beside itself: a copy keeps them out of the build folder.
  cp "$program" "$work/quenlar"
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > "$work/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=:$(head -1 "$work/display")
  "$build/quenlar-sim" --load 100 --seed 1 --hold --duration $((seconds + settle + 30)) \
    --stats "$work/stats.txt" > "$work/sim.out" 2>&1 &
  sim=$!
  for _ in $(seq 100); do grep -qs '^QUENLAR_COM1=' "$work/sim.out" && break; sleep 0.1; done
  local port
  port=$(grep '^QUENLAR_COM1=' "$work/sim.out") || { echo "cpu.sh: the simulator did not start" >&2; exit 1; }
  (cd "$work" && DISPLAY=$display QUENLAR_OPEN=true exec env "$port" ./quenlar 1 > analyser.log 2>&1) &
  analyser=$!
  window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name "^Quenlar : Extended" |
    head -1)
  DISPLAY=$display xdotool windowfocus --sync "$window"
  sleep 1
  if [ "$view" = details ] || [ "$view" = details-chart ]; then
    # The Details button, seventh on the bar; the window grows to show the raw-traffic grids.
    DISPLAY=$display xdotool mousemove --sync --window "$window" 394 38 click 1
    for _ in $(seq 50); do
      height=$(DISPLAY=$display xdotool getwindowgeometry "$window" | awk -F'[x ]' '/Geometry/ {print $NF}')
      [ "$height" -ge 600 ] && break
      sleep 0.1
    done
    [ "$height" -ge 600 ] || { echo "cpu.sh: the details view did not open" >&2; exit 1; }
  fi
  if [ "$view" = chart ] || [ "$view" = details-chart ]; then
    DISPLAY=$display xdotool key ctrl+g
    DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name "Sync Chart" > /dev/null ||
      { echo "cpu.sh: the Sync Chart did not open" >&2; exit 1; }
  fi
  if [ "$view" = hidden ]; then DISPLAY=$display xdotool windowunmap --sync "$window"; fi
  kill -USR1 "$sim"
  sleep "$settle"
  local c0 s0 x0 t0 c1 s1 x1 t1 elapsed
  thread_ticks "$analyser" > "$work/threads0"
  c0=$(cpu_ticks "$analyser"); x0=$(cpu_ticks "$xvfb"); s0=$(steal); t0=$EPOCHREALTIME
  if [ -n "${PERF:-}" ]; then
    perf record -q -F ${PERFFREQ:-499} --call-graph ${PERFCG:-fp} -p "$analyser" -o "$PERF" -- sleep "$seconds" 2>/dev/null
  else
    sleep "$seconds"
  fi
  c1=$(cpu_ticks "$analyser"); x1=$(cpu_ticks "$xvfb"); s1=$(steal); t1=$EPOCHREALTIME
  thread_ticks "$analyser" > "$work/threads1"
  elapsed=$(awk "BEGIN {print $t1 - $t0}")
  kill -0 "$sim" 2>/dev/null || { echo "cpu.sh: the simulator ended before the measurement did" >&2; exit 1; }
  awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v s="$((s1 - s0))" -v t="$elapsed" \
    -v k="$ticks" -v p="$program" -v v="$view" \
    'BEGIN { printf "%-32s %-13s analyser %5.2f %% of one core   Xvfb %5.2f %%   steal %5.2f %%   (%.1f s)\n",
             p, v, 100 * c / k / t, 100 * x / k / t, 100 * s / k / t, t }'
  # Each thread that ran: its share of one core and its wake-ups a second. The main thread is the
  # user-interface thread.
  join "$work/threads0" "$work/threads1" |
    awk -v k="$ticks" -v t="$elapsed" -v main="$analyser" '
      $5 - $2 > 0 || $6 - $3 > 0 {
        name = $1 == main ? "user interface" : $4
        line = line sprintf("%s%s %.2f %%, %.0f/s", line == "" ? "" : "; ", name, 100 * ($5 - $2) / k / t, ($6 - $3) / t)
      }
      END { print "    threads: " line }'
  stop_all
}

echo "cpu.sh: $seconds s per run, view $view, $rounds round(s), $(nproc) cores, $(date -u "+%Y-%m-%d %H:%M:%S UTC")"
for _ in $(seq "$rounds"); do
  for a in "${analysers[@]}"; do measure "$a"; done
done
