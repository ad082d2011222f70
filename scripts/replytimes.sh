#!/usr/bin/env bash
# How well the analyser timed the replies: the CSV its Timing window saved against the log
# quenlar-sim --log-times wrote of the same run.
#   scripts/replytimes.sh TIMES.txt FILE.csv
# Each command of the simulator's controller is paired with the first reply (CMD1 group 1 or 7)
# after it and before the next command; a Sony command is not answered by an extended tally
# (CMD2 A0) the synchroniser sent meanwhile. The CSV, one row a command, is found in that
# sequence as one unbroken run of "command|reply" hex keys.
# The simulator hands a frame (or a FIFO or USB piece) to the pseudo-terminal at once, and the
# analyser dates a piece's bytes one character time apart ending at the read: the two agree on
# when a reply's LAST byte came, so that is compared, as measured minus true:
#   measured = reply ms + (reply bytes - 1) x 0.28646, true = reply last - command last (log).
# Late is over 9 ms from the command's last byte to the reply's first, the first reckoned on
# both sides back from the last byte at 0.28646 ms a byte (so whole frames count alike).
# mawk is enough: no gawk-only functions (sorting is left to sort -g).
set -euo pipefail
if [ $# != 2 ]; then
  echo "usage: $0 TIMES.txt FILE.csv" >&2
  exit 2
fi
times=$1 csv=$2
diffs=$(mktemp)
trap 'rm -f "$diffs"' EXIT

# One line a compared command, "measured-minus-true measured-late true-late", and a last line
# "# rows aligned-at compared no-reply" (aligned-at 0: the CSV is not one run of the log).
awk -v char_ms=0.28646 -v out="$diffs" '
  function group(hex) { return substr(hex, 1, 1) }
  function cmd2(hex) { return substr(hex, 4, 2) }
  function bytes(hex) { return int((length(hex) + 1) / 3) }
  FNR == NR {
    hex = $4; for (i = 5; i <= NF; i++) hex = hex " " $i
    if ($3 ~ /^ctl/) {
      n++; cmd[n] = hex; cmd_last[n] = $2; reply[n] = ""; waiting = 1
    } else if (waiting && (group(hex) == "1" || group(hex) == "7") \
               && !(cmd2(hex) == "A0" && cmd2(cmd[n]) != "A0")) {
      reply[n] = hex; reply_last[n] = $2; waiting = 0
    }
    next
  }
  FNR == 1 { next }  # the header
  {
    sub(/\r$/, "")
    # A name may hold a quoted comma; the hex, reply and time fields never do: count from the end.
    k = split($0, f, ",")
    m++; row_key[m] = f[k - 2] "|" f[k - 1]; row_ms[m] = f[k]; row_reply[m] = f[k - 1]
  }
  END {
    # The newest command may still have been waiting for its reply when the file was written.
    if (m > 0 && row_ms[m] == "") m--
    for (j = 1; j <= n; j++) key[j] = cmd[j] "|" reply[j]
    at = 0; best = 0
    for (j = 1; j + m - 1 <= n && !at; j++) {
      if (key[j] != row_key[1]) continue
      for (i = 1; i <= m && key[j + i - 1] == row_key[i]; i++) ;
      if (i > m) at = j
      else if (i - 1 > best) best = i - 1
    }
    compared = 0; unanswered = 0
    if (at) for (i = 1; i <= m; i++) {
      j = at + i - 1
      if (reply[j] == "") { unanswered++; continue }
      compared++
      back = (bytes(reply[j]) - 1) * char_ms
      measured = row_ms[i] + back
      truth = (reply_last[j] - cmd_last[j]) / 1000
      printf "%.4f %d %d\n", measured - truth, (row_ms[i] > 9), (truth - back > 9) > out
    }
    printf "# %d %d %d %d %d\n", m, at, compared, unanswered, best > out
  }' "$times" "$csv"

read -r _ rows at compared unanswered best < <(tail -1 "$diffs")
if [ "$at" = 0 ]; then
  echo "reply times: the CSV's $rows rows are not one run of the simulator's log" \
    "(longest run from its first row: $best rows)"
  exit 1
fi
if [ "$compared" = 0 ]; then
  echo "reply times: no reply to compare ($rows rows, $unanswered unanswered)"
  exit 1
fi
# Nearest-rank percentiles of the sorted values.
stats() {
  sort -g | awk '{ v[NR] = $1 }
    END { p95 = int(0.95 * NR); if (p95 < 0.95 * NR) p95++
          printf "median %.3f, 95th %.3f, max %.3f", v[int((NR + 1) / 2)], v[p95], v[NR] }'
}
echo "reply end, measured minus true (ms): $compared replies compared" \
  "($rows CSV rows from log command $at, $unanswered unanswered)"
echo "  signed:   $(grep -v '^#' "$diffs" | awk '{print $1}' | stats)," \
  "min $(grep -v '^#' "$diffs" | awk '{print $1}' | sort -g | awk 'NR == 1 {printf "%.3f", $1}')"
echo "  absolute: $(grep -v '^#' "$diffs" | awk '{print ($1 < 0 ? -$1 : $1)}' | stats)"
grep -v '^#' "$diffs" | awk '{ analyser += $2; sim += $3; both += $2 && $3 }
  END { printf "  replies late (over 9 ms): analyser %d, simulator %d, both %d\n", analyser, sim, both }'
