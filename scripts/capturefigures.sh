#!/usr/bin/env bash
# Figures of captures opened again: quenlar-sim at full load with noise recorded for SECONDS
# (default 20) by `quenlar --capture`, its packets repeated later and later until the capture
# holds an hour of a saturated line (38400 baud 8O1: 3490.9 bytes/s); then, for each build folder
# in turn (old and new in one run), `quenlar --decode` of the file and of the same bytes through a
# pipe (`--decode -`) timed, and `quenlar --open` timed until it has played the capture (its CPU
# time stops growing), each with its peak memory. The capture is made with the first build.
#   scripts/capturefigures.sh [seconds] [build folder ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift $(($# < 1 ? $# : 1))
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
build=$(realpath "${builds[0]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/quenlar-sim" --seed 7 --load 100 --garbage 0.02 --bit-errors 0.0005 \
    --duration $((seconds + 5)) > "$work/sim.out" 2>&1 &
until grep -q QUENLAR_COM1 "$work/sim.out"; do sleep 0.1; done
export "$(grep QUENLAR_COM1 "$work/sim.out")"
timeout -s INT "$seconds" "$build/quenlar" --capture "$work/short.pcapng" || true
wait

python3 - "$work/short.pcapng" "$work/hour.pcapng" <<'PY'
# The short capture's packets again and again, each pass later by the span of the one before,
# until the packets carry an hour of a saturated line.
import struct, sys
data = open(sys.argv[1], 'rb').read()
blocks, at = [], 0
while at < len(data):
    kind, length = struct.unpack_from('<II', data, at)
    blocks.append((kind, data[at:at + length]))
    at += length
head = [b for k, b in blocks if k in (0x0A0D0D0A, 1)]
packets = [b for k, b in blocks if k == 6]
stamp = lambda b: (struct.unpack_from('<I', b, 12)[0] << 32) | struct.unpack_from('<I', b, 16)[0]
span = stamp(packets[-1]) - stamp(packets[0]) + 3000
wanted = 3600 * 3490.9
out, shift, line, count = open(sys.argv[2], 'wb'), 0, 0, 0
for b in head:
    out.write(b)
while line < wanted:
    for b in packets:
        t = stamp(b) + shift
        nb = bytearray(b)
        struct.pack_into('<II', nb, 12, t >> 32, t & 0xFFFFFFFF)
        out.write(nb)
        line += struct.unpack_from('<I', b, 20)[0]
        count += 1
    shift += span
print(f"{count} packets, {line} bytes of the line = {line / 3490.9:.0f} s at full load")
PY
ls -l "$work/hour.pcapng"

for b in "${builds[@]}"; do
  build=$(realpath "$b")
  echo "== $build"
  /usr/bin/time -f "--decode FILE: %e s elapsed, %U s user, %S s system, peak %M KB" \
      "$build/quenlar" --decode "$work/hour.pcapng" > "$work/hour.txt" || true
  echo "   $(wc -l < "$work/hour.txt") lines"
  # The pipe as a reader of another program's output sees it: cat hands it over in pieces.
  /usr/bin/time -f "--decode - (pipe): %e s elapsed, %U s user, %S s system, peak %M KB" \
      sh -c 'cat "$1" | "$2" --decode -' sh "$work/hour.pcapng" "$build/quenlar" \
      > "$work/pipe.txt" || true
  cmp -s "$work/hour.txt" "$work/pipe.txt" && echo "   the pipe's output is the file's" \
      || echo "   the pipe's output differs from the file's"

  QT_QPA_PLATFORM=offscreen /usr/bin/time -f "--open: peak %M KB, %U s user, %S s system" \
      -o "$work/open.time" "$build/quenlar" --open "$work/hour.pcapng" > /dev/null 2>&1 &
  start=$(date +%s.%N)
  until pid=$(pgrep -n -f "$build/quenlar --open $work/hour.pcapng"); do sleep 0.05; done
  last=-1 still=0 played=$start
  while [ $still -lt 10 ]; do
      ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
      if [ "$ticks" = "$last" ]; then still=$((still + 1)); else still=0 played=$(date +%s.%N); fi
      last=$ticks
      sleep 0.1
  done
  kill "$pid"
  wait || true
  echo "--open: played after $(echo "$played - $start" | bc) s"
  grep peak "$work/open.time"
done
echo "(the line rate's multiple: the capture's seconds at full load, above, over the elapsed time)"
