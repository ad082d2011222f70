#!/usr/bin/env bash
# The long run: quenlar-sim at full line load into the running analyser (under Xvfb) for
# SECONDS (default 600) with the trace-all on; then frames sent against frame lines traced, in
# all and frame by frame, dropped bytes, the analyser's mean CPU and resident memory, the
# machine's steal time, and how well the analyser timed the replies: its Timing window's CSV
# against the simulator's own log of when each frame went out (scripts/replytimes.sh).
#   [FIFO=bytes | USB=1] [STALLS=1|display] [CHART=1] [CAPTURE=1] scripts/soak.sh [seconds]
#   [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=${2:-build}
# FIFO=8 hands the bytes on as a 16550's receive FIFO does, USB=1 as a USB serial adapter at its
# default latency timer does; by default each frame goes at once.
fifo=${FIFO:-0}
usb=${USB:-0}
# STALLS=1 holds the analyser up (SIGSTOP) for 50-300 ms after each 0.5-3 s of running, all run
# long, as a machine that is busy elsewhere does; STALLS=display holds the display server up
# instead.
stalls=${STALLS:-0}
# CHART=1 keeps the sync chart open all run long: its redraws share the user-interface thread
# with the receive path.
chart=${CHART:-0}
# CAPTURE=1 records a capture file (Ctrl+R) all run long beside the trace-all; at the end its size
# per hour, and tshark's count of its packets and bytes against the trace-all's lines.
capture=${CAPTURE:-0}
if [ "$fifo" != 0 ] && [ "$usb" != 0 ]; then
  echo "soak.sh: FIFO and USB cannot be given together" >&2
  exit 2
fi
if [ "$usb" != 0 ]; then handover=(--usb); else handover=(--fifo "$fifo"); fi

work=$(mktemp -d)
sim="" analyser="" xvfb="" sampler="" holder=""
keep=0
cleanup() {
  for p in $holder $sampler; do kill "$p" 2>/dev/null || true; done
  # A stopped analyser would not act on SIGTERM until continued.
  for p in $analyser $xvfb; do kill -CONT "$p" 2>/dev/null || true; done
  for p in $sim $analyser $xvfb; do kill "$p" 2>/dev/null || true; done
  for p in $holder $sampler $sim $analyser $xvfb; do wait "$p" 2>/dev/null || true; done
  if [ "$keep" = 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "started: $(date -u "+%Y-%m-%d %H:%M:%S UTC")  build: $build"
cp "$build/quenlar" "$work/quenlar"
Xvfb -displayfd 1 -screen 0 1024x768x24 > "$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -1 "$work/display")
"$build/quenlar-sim" --load 100 "${handover[@]}" --seed 1 --hold --duration "$seconds" \
  --stats "$work/stats.txt" --log-tx "$work/written.txt" \
  --log-times "$work/times.txt" > "$work/sim.out" 2>&1 &
sim=$!
sim_started=$EPOCHREALTIME
for _ in $(seq 100); do grep -q '^QUENLAR_COM1=' "$work/sim.out" && break; sleep 0.1; done
export "$(grep '^QUENLAR_COM1=' "$work/sim.out")"
DISPLAY=$display QUENLAR_OPEN=true "$work/quenlar" 1 &
analyser=$!
DISPLAY=$display timeout 60 xdotool search --sync --name "Quenlar : Extended" windowfocus --sync \
  > /dev/null
sleep 1
DISPLAY=$display xdotool key ctrl+a
for _ in $(seq 100); do [ -f "$work/temp/traceall.txt" ] && break; sleep 0.1; done
[ -f "$work/temp/traceall.txt" ] || { echo "soak.sh: the trace-all did not start" >&2; exit 1; }
if [ "$capture" != 0 ]; then
  DISPLAY=$display xdotool key ctrl+r
  for _ in $(seq 100); do compgen -G "$work/temp/capture-*.pcapng" > /dev/null && break; sleep 0.1; done
  capture_file=$(compgen -G "$work/temp/capture-*.pcapng" | head -1) ||
    { echo "soak.sh: the capture did not start" >&2; exit 1; }
fi
if [ "$chart" != 0 ]; then
  DISPLAY=$display xdotool key ctrl+g
  DISPLAY=$display timeout 60 xdotool search --sync --name "Sync Chart" > /dev/null
  echo "sync chart: open"
fi
kill -USR1 "$sim"
released=$EPOCHREALTIME
# Running or stopped, but not ended: an ended child stays a zombie until waited for.
alive() {
  local state
  state=$(awk '{print $3}' "/proc/$analyser/stat" 2>/dev/null) && [ -n "$state" ] && [ "$state" != Z ]
}

# Hold-ups end a few seconds before the simulator does (its duration counts from its start),
# so that the last frames are read before it closes the line.
hold_up() {
  local last=$(($1 - 3)) s
  trap 'kill "$s" 2>/dev/null; kill -CONT "$held_up" 2>/dev/null; exit 0' TERM
  RANDOM=1
  while :; do
    # Drawn here, not in a command substitution: a subshell would reseed RANDOM.
    local running=$((500 + RANDOM % 2501)) held=$((50 + RANDOM % 251))
    local pause
    pause=$(awk "BEGIN {print $held / 1000}")
    sleep "$(awk "BEGIN {print $running / 1000}")" & s=$!
    wait "$s"
    awk "BEGIN {exit !($EPOCHREALTIME + $pause < $sim_started + $last)}" || break
    local from=$EPOCHREALTIME
    kill -STOP "$held_up"
    sleep "$pause" & s=$!
    wait "$s"
    kill -CONT "$held_up"
    awk "BEGIN {printf \"%.1f\n\", 1000 * ($EPOCHREALTIME - $from)}" >> "$work/holdups.txt"
  done
}
if [ "$stalls" != 0 ]; then
  # STALLS=display stops the display server instead: the analyser's window thread is held in its
  # next drawing while its reading thread goes on, as on a desktop busy elsewhere.
  held_up=$analyser
  if [ "$stalls" = display ]; then held_up=$xvfb; fi
  hold_up "$seconds" &
  holder=$!
fi

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/${1:-$analyser}/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$analyser/status"; }
# Time the hypervisor gave this machine's cores to others ("steal" in /proc/stat).
steal() { awk '/^cpu / {print $9}' /proc/stat; }
sleep 10
rss_start=$(rss); cpu_start=$(cpu); steal_start=$(steal); xvfb_start=$(cpu "$xvfb")
t_start=$EPOCHREALTIME
# Resident memory once a minute, to show it stays flat rather than only where it starts and ends.
(
  trap 'kill "$s" 2>/dev/null; exit 0' TERM
  while kill -0 "$sim" 2>/dev/null; do
    sleep 60 & s=$!
    wait "$s"
    rss >> "$work/rss.txt" 2>/dev/null || true
  done
) &
sampler=$!
wait "$sim" || true
if ! alive; then
  keep=1
  echo "soak.sh: the analyser ended during the run; kept for a look: $work" >&2
  exit 1
fi
rss_end=$(rss); cpu_end=$(cpu); steal_end=$(steal); xvfb_end=$(cpu "$xvfb"); t_end=$EPOCHREALTIME
kill "$sampler" 2>/dev/null || true
if [ -n "$holder" ]; then wait "$holder" || true; fi
holder=""
for p in $analyser $xvfb; do kill -CONT "$p" 2>/dev/null || true; done
# The analyser tells of the line's end in a box: close it, so that the keys reach the main window
# (the sync chart may have the focus too). The Return goes as typed: a chained key is sent to the
# window found, which fails (BadWindow) when that is not the box itself.
if box=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name "^Quenlar: Extended" |
  head -1) && [ -n "$box" ]; then
  DISPLAY=$display xdotool windowfocus --sync "$box" 2> /dev/null || true
  DISPLAY=$display xdotool key Return
fi
DISPLAY=$display xdotool search --name "Quenlar : Extended" windowfocus --sync > /dev/null
# The capture closed first, so that all it holds is in the trace-all too.
if [ "$capture" != 0 ]; then
  DISPLAY=$display xdotool key ctrl+r
  for _ in $(seq 300); do
    open_files=$(ls -l "/proc/$analyser/fd" 2>/dev/null || true)
    [[ $open_files == *capture-* ]] || break
    sleep 0.1
  done
fi
# Trace-all off: the analyser writes out and closes the file.
DISPLAY=$display xdotool key ctrl+a
for _ in $(seq 300); do
  open_files=$(ls -l "/proc/$analyser/fd" 2>/dev/null || true)
  [[ $open_files == *traceall.txt* ]] || break
  sleep 0.1
done
# The reply times as the analyser measured them, saved from its Timing window (Ctrl+I) while it
# still runs: Ctrl+S there opens Qt's own file dialog, which takes a typed path. The violations
# file is written second, so once it is there the CSV is complete.
timing_csv=$work/timing.csv
DISPLAY=$display xdotool key ctrl+i
timing_saved=0
# Only the visible window of a title: Qt keeps hidden windows of the same name. No window manager
# runs on the display, so focus is given directly and the keys go as typed (XTEST), not sent to
# a window (an event sent is marked as such, and may go to a window already gone).
if timing_win=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name "^Timing$" |
  head -1) &&
  DISPLAY=$display xdotool windowfocus --sync "$timing_win" &&
  DISPLAY=$display xdotool key --delay 60 ctrl+s &&
  dialog=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name "^Save CSV$" |
    head -1) &&
  DISPLAY=$display xdotool windowfocus --sync "$dialog" &&
  DISPLAY=$display xdotool type --delay 20 "$timing_csv"; then
  # A Return while the name field's completion list is up only closes the list: press it until
  # the dialog goes.
  for _ in $(seq 10); do
    sleep 0.5
    DISPLAY=$display xdotool search --onlyvisible --name "^Save CSV\$" > /dev/null || break
    DISPLAY=$display xdotool windowfocus --sync "$dialog" 2> /dev/null || true
    DISPLAY=$display xdotool key --delay 60 Return
  done
  # Tens of thousands of rows: give it time on a busy machine.
  for _ in $(seq 600); do [ -f "$work/timing-violations.csv" ] && break; sleep 0.1; done
  [ -f "$work/timing-violations.csv" ] && timing_saved=1
fi

trace=$work/temp/traceall.txt
simstat() { awk -F= -v k="$1" '$1 == k {print $2}' "$work/stats.txt"; }
sent=$(simstat frames)
bytes=$(simstat bytes)
traced=$(grep -c ' .$' "$trace" || true)
dropped=$(grep -cE '^[0-9A-F]{2}.$' "$trace" || true)
# The analyser counts every dropped byte in aciaerr but idle 00 bytes.
counted=$(grep -E '^[0-9A-F]{2}.$' "$trace" | grep -vc '^00' || true)
echo "seconds: $seconds  fifo: $fifo  usb: $usb  stalls: $stalls " \
  "line: $bytes bytes in $(awk "BEGIN {printf \"%.0f s (%.0f\", $t_end - $released, $bytes / ($t_end - $released)}") bytes/s)"
echo "simulator: frames not written as late $(simstat late), as unheard $(simstat unheard)"
echo "frames sent: $sent  frame lines traced: $traced  lost: $((sent - traced))"
# Frames written but not traced, in runs. Each traced frame is looked for a little ahead of the
# last one found; one that was never written (bytes of a cut frame that framed by chance) is
# counted apart.
awk 'BEGIN { j = 0; m = 0 }
     FNR == NR { if (/^[FS] /) written[m++] = substr($0, 3); next }
     { sub(/\r$/, "") }
     / $/ { for (k = j; k < m && k < j + 5000; k++) if (written[k] == $0) break
            if (k == m || k == j + 5000) { extra++; next }
            if (k > j) { runs++; lost += k - j; if (k - j > longest) longest = k - j
                         if (runs <= 10) at = at " " j "(" k - j ")" }
            j = k + 1 }
     END { if (m > j) { runs++; lost += m - j; if (m - j > longest) longest = m - j
                        at = at " " j "(" m - j ")" }
           printf "frames missing from the trace: %d, in %d runs (longest %d frames); " \
                  "traced frames never written: %d\n", lost, runs, longest, extra
           if (runs > 0) print "missing runs at frame (length):" at }' \
  "$work/written.txt" "$trace" | tee "$work/byframe.txt"
echo "dropped bytes: $dropped  aciaerr: $counted"
mean_cpu() { awk "BEGIN {printf \"%.1f\", 100 * ($2 - $1) / $ticks / ($t_end - $t_start)}"; }
echo "analyser CPU: $(mean_cpu "$cpu_start" "$cpu_end") % of one core (mean)"
# The display server draws every repaint; on a small machine it shares the cores with the analyser.
echo "display server CPU: $(mean_cpu "$xvfb_start" "$xvfb_end") % of one core (mean)"
echo "resident memory: start ${rss_start} KiB, end ${rss_end} KiB"
if [ -s "$work/rss.txt" ]; then
  echo "resident memory each minute (KiB): $(tr '\n' ' ' < "$work/rss.txt")"
fi
capture_ok=1
if [ "$capture" != 0 ]; then
  size=$(stat -c %s "$capture_file")
  echo "capture: $size bytes, $(awk "BEGIN {printf \"%.1f\", $size / ($t_end - $released) * 3600 / 1e6}") MB an hour"
  # tshark reads it whole and quietly; its packets are the trace-all's last lines, frames and
  # dropped bytes alike.
  if tshark -r "$capture_file" -T fields -e frame.len > "$work/capture-lengths.txt" 2> "$work/tshark.err" &&
    [ -z "$(grep -v '^Running as user "root"' "$work/tshark.err")" ]; then
    packets=$(wc -l < "$work/capture-lengths.txt")
    packet_bytes=$(awk '{s += $1} END {print s + 0}' "$work/capture-lengths.txt")
    trace_bytes=$(sed 's/\r$//; s/ $//' "$trace" | tail -n "$packets" | awk '{s += length($0) / 3 + 1/3} END {printf "%.0f", s}')
    echo "capture: $packets packets of $packet_bytes bytes; the trace-all's last $packets lines: $trace_bytes bytes"
    [ "$packet_bytes" = "$trace_bytes" ] || capture_ok=0
  else
    echo "capture: tshark could not read it: $(cat "$work/tshark.err")"
    capture_ok=0
  fi
fi
timing_ok=0
if [ "$timing_saved" = 0 ]; then
  echo "reply times: the Timing window's CSV was not saved"
elif scripts/replytimes.sh "$work/times.txt" "$timing_csv"; then
  timing_ok=1
fi
echo "machine: $(nproc) cores, steal $(mean_cpu "$steal_start" "$steal_end") % of one core (mean)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes) at the end"
if [ "$stalls" != 0 ]; then
  awk '{ n++; total += $1; if ($1 > longest) longest = $1 }
       END { printf "hold-ups: %d, longest %.1f ms, total %.1f s\n", n, longest, total / 1000 }' \
    "$work/holdups.txt" 2> /dev/null || echo "hold-ups: 0"
fi
if [ $((sent - traced)) != 0 ] || [ "$dropped" != 0 ] || [ "$timing_ok" = 0 ] || [ "$capture_ok" = 0 ] ||
  ! grep -q 'missing from the trace: 0,' "$work/byframe.txt"; then
  keep=1
  echo "kept for a look: $work"
fi
