#!/usr/bin/env bash
# Installs the Debian packages with their Depends alone (no Recommends) in a minimal Debian 12
# root made by debootstrap, where none of the build machine's packages (fonts, Qt plugins) can
# help. First quenlar-cli alone, as on a machine that only records: no GUI library may come with
# it, and it records the simulated bus (this machine's quenlar-sim, from the quenlar package) into
# a capture and decodes it there. Then quenlar: runs the installed analyser there on the installed
# simulated bus, shown on an Xvfb of this machine; opens the details view, grabs the window and
# checks that no value label's text runs into its label's edges. Then takes the Liberation fonts
# away again, so that DejaVu Sans, wider, is the root's only font, and checks once more.
#
#   scripts/cleanroot.sh QUENLAR-CLI.deb QUENLAR.deb [SCREENSHOT.png [DEJAVU-SCREENSHOT.png]]
#
# As root. The bare root and the packages it downloads are kept in $QUENLAR_CLEANROOT_CACHE
# (default /var/cache/quenlar-cleanroot): the first run on a machine took about 5 minutes (the
# root 1.5, the downloads and the install 3.5), a rerun copies the root, downloads nothing and
# took 1 min 36 s (2026-12-13, both on the CI machine while builds ran beside it); with quenlar-cli
# installed and tried alone first, a rerun took 36 s on an idle machine (2026-12-14). Where each
# label stands is the layout golden file, tests/data/layout/mainwindow.txt, which the window tests
# hold the program to.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/cleanroot.sh QUENLAR-CLI.deb QUENLAR.deb [SCREENSHOT.png [DEJAVU.png]]"
cli_deb=$(realpath "${1:?$usage}")
deb=$(realpath "${2:?$usage}")
shot_out=${3:-}
dejavu_out=${4:-}
cache=${QUENLAR_CLEANROOT_CACHE:-/var/cache/quenlar-cleanroot}
layout=tests/data/layout/mainwindow.txt
suite=bookworm
[ "$(id -u)" -eq 0 ] || { echo "cleanroot.sh: run as root (chroot, mount)" >&2; exit 1; }

work=$(mktemp -d /var/tmp/quenlar-cleanroot.XXXXXX)
root=$work/root
mounts=()
children=()
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${children[@]}"; do wait "$pid" 2>/dev/null || true; done
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" || rc=1; done
  # Only once nothing is mounted in it, or the cache would go with it.
  if ! grep -q " $work/" /proc/mounts; then rm -rf "$work"; else rc=1; fi
  [ "$rc" -eq 0 ] && echo "cleanroot.sh: all checks passed" || echo "cleanroot.sh: FAILED" >&2
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() {
  echo "cleanroot.sh: $*" >&2
  exit 1
}
. scripts/waituntil.sh  # the folder is the tree's top by now
bind() {
  mkdir -p "$2"
  mount --bind "$1" "$2"
  mounts+=("$2")
}

# The Debian mirror apt is set up with here.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
  awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' || true)
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk '$1 == "URIs:" && $2 !~ /security/ {print $2; exit}' || true)
fi
mirror=${mirror:-http://deb.debian.org/debian}

echo "== the clean root"
if [ ! -e "$cache/base/.made" ]; then
  rm -rf "$cache/base.new"
  mkdir -p "$cache"
  debootstrap --variant=minbase "$suite" "$cache/base.new" "$mirror"
  touch "$cache/base.new/.made"
  rm -rf "$cache/base"
  mv "$cache/base.new" "$cache/base"
fi
cp -a "$cache/base" "$root"
# The root is thrown away after the run: dpkg need not wait for each file to reach the disk.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
mkdir -p "$cache/archives/partial" "$cache/lists/partial"
bind /proc "$root/proc"
bind /dev "$root/dev"
bind /dev/pts "$root/dev/pts"
bind "$cache/archives" "$root/var/cache/apt/archives"
bind "$cache/lists" "$root/var/lib/apt/lists"
# The X server runs here; the programs in the root reach it by its socket.
bind /tmp/.X11-unix "$root/tmp/.X11-unix" 2>/dev/null || {
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix && bind /tmp/.X11-unix "$root/tmp/.X11-unix"
}
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$cli_deb" "$root/tmp/quenlar-cli.deb"
cp "$deb" "$root/tmp/quenlar.deb"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -q

echo "== quenlar-cli alone"
in_root apt-get install -y -q --no-install-recommends /tmp/quenlar-cli.deb
in_root dpkg-query -W -f='${Package}\n' >"$work/installed"
echo "the root holds $(wc -l <"$work/installed") packages"
grep -qx quenlar-cli "$work/installed" || fail "quenlar-cli is not installed"
for package in libqt6gui6 libqt6widgets6 qt6-qpa-plugins quenlar; do
  ! grep -q '^Status: install ok installed' <<<"$(in_root dpkg -s "$package" 2>/dev/null)" ||
    fail "$package came with quenlar-cli"
done
gui=$(find "$root/usr/lib" -name 'libQt6Gui.so*' -o -name 'libQt6Widgets.so*' -o -name 'libxcb.so*')
[ -z "$gui" ] || fail "GUI libraries came with quenlar-cli: $gui"
status=0
in_root quenlar-cli --help >"$work/help.out" 2>&1 || status=$?
[ "$status" -eq 0 ] && grep -q -- '--capture' "$work/help.out" ||
  fail "quenlar-cli --help exited with $status: $(cat "$work/help.out")"

# The simulated bus, from the quenlar package run here, where its libraries are: the root has none
# of them yet. The root sees its pseudo-terminal through the bound /dev/pts.
dpkg-deb -x "$deb" "$work/quenlar"
"$work/quenlar/usr/bin/quenlar-sim" --load 60 --seed 1 >"$work/sim.out" 2>&1 &
children+=($!)
wait_until 100 grep -q '^QUENLAR_COM1=' "$work/sim.out" || fail "quenlar-sim: $(cat "$work/sim.out")"
# A capture to standard output, as a stream, closed whole by SIGHUP as a session that dropped
# would close it.
status=0
in_root "$(grep -m1 '^QUENLAR_COM1=' "$work/sim.out")" timeout -s HUP --preserve-status 3 \
  quenlar-cli --capture - 1 >"$root/tmp/bus.pcapng" 2>"$work/capture.err" || status=$?
kill "${children[@]}" 2>/dev/null || true
wait "${children[@]}" 2>/dev/null || true
children=()
[ "$status" -eq 0 ] || fail "quenlar-cli --capture exited with $status: $(cat "$work/capture.err")"
grep -qE '^[1-9][0-9]* frames' "$work/capture.err" || fail "quenlar-cli --capture: $(cat "$work/capture.err")"
[ "$(od -An -tx1 -N4 "$root/tmp/bus.pcapng" | tr -d ' ')" = 0a0d0d0a ] ||
  fail "the capture is not pcapng"
# Read from the file and from standard input alike.
status=0
in_root quenlar-cli --decode /tmp/bus.pcapng >"$work/decode.out" 2>"$work/decode.err" || status=$?
[ "$status" -eq 0 ] || fail "quenlar-cli --decode exited with $status: $(cat "$work/decode.err")"
[ "$(wc -l <"$work/decode.out")" -ge 5 ] || fail "quenlar-cli --decode: $(cat "$work/decode.out")"
in_root quenlar-cli --decode - <"$root/tmp/bus.pcapng" | cmp -s - "$work/decode.out" ||
  fail "quenlar-cli --decode - decodes standard input otherwise"
# Cut in its last block, the capture is damaged: what came before is printed, the exit says so.
head -c $(($(stat -c %s "$root/tmp/bus.pcapng") - 1)) "$root/tmp/bus.pcapng" >"$root/tmp/cut.pcapng"
status=0
in_root quenlar-cli --decode /tmp/cut.pcapng >"$work/cut.out" 2>"$work/cut.err" || status=$?
[ "$status" -eq 1 ] && grep -q 'cut.pcapng' "$work/cut.err" && [ -s "$work/cut.out" ] ||
  fail "quenlar-cli --decode of a damaged capture exited with $status: $(cat "$work/cut.err")"
status=0
in_root quenlar-cli --decode /tmp/none.pcapng >/dev/null 2>"$work/none.err" || status=$?
[ "$status" -eq 2 ] || fail "quenlar-cli --decode of no file exited with $status"
echo "quenlar-cli without a GUI library: $(cat "$work/capture.err"); decoded into" \
  "$(wc -l <"$work/decode.out") lines"

echo "== quenlar"
in_root apt-get install -y -q --no-install-recommends /tmp/quenlar.deb
in_root dpkg-query -W -f='${Package}\n' >"$work/installed"
families=$(in_root fc-list : family | sort -u | tr '\n' ';')
echo "the root holds $(wc -l <"$work/installed") packages; fonts: $families"
grep -q 'Liberation Sans' <<<"$families" || fail "no Liberation Sans: $families"
grep -qx quenlar "$work/installed" || fail "quenlar is not installed"
# The window's --decode is quenlar-cli's.
in_root quenlar --decode /tmp/bus.pcapng | cmp -s - "$work/decode.out" ||
  fail "quenlar --decode does not hand over to quenlar-cli"

# Labels as  name x y w h  in window coordinates, from the details view of the layout file: a
# panel's line gives its place in the window, a FitLabel's its place in the panel.
awk '/^# details view/ {on = 1; next} /^#/ {on = 0}
     on && /^  [^ ]/ {px = $3; py = $4}
     on && /^    [^ ]+ FitLabel / {print $1, px + $3, py + $4, $5, $6}' "$layout" >"$work/labels"
[ "$(wc -l <"$work/labels")" -ge 10 ] || fail "no labels read from $layout"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
children+=($!)
wait_until 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -1 "$work/display")

run=0
# Runs the installed analyser in the root as nobody and checks its window; $1 names the run.
check_window() {
  local name=$1 home=/tmp/home-$run sim analyser window
  run=$((run + 1))
  mkdir -p "$root$home"
  chown 65534:65534 "$root$home"
  as_nobody=(chroot --userspec=65534:65534 "$root" env -i HOME="$home" PATH=/usr/bin:/bin
    LANG=C.UTF-8 DISPLAY="$display")
  # Emptied first: the job's own redirection may come after the wait below has read the last run's.
  : >"$work/sim.out"
  "${as_nobody[@]}" /usr/bin/quenlar-sim --load 60 --seed 1 >"$work/sim.out" 2>&1 &
  sim=$!
  children+=("$sim")
  wait_until 100 grep -q '^QUENLAR_COM1=' "$work/sim.out" || fail "quenlar-sim: $(cat "$work/sim.out")"
  "${as_nobody[@]}" "$(grep -m1 '^QUENLAR_COM1=' "$work/sim.out")" /usr/bin/quenlar 1 \
    >"$work/quenlar-$name.log" 2>&1 &
  analyser=$!
  children+=("$analyser")
  window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible \
    --name 'Quenlar : Extended Protocol Analyser' | head -1) ||
    fail "no analyser window ($name): $(cat "$work/quenlar-$name.log")"
  DISPLAY=$display xdotool windowfocus --sync "$window"
  sleep 1
  # The Details button, where the form has it: the raw-traffic panel with its counters opens.
  DISPLAY=$display xdotool mousemove --sync --window "$window" 395 38 click 1
  # The simulated bus fills the positions, names and tallies meanwhile.
  sleep 4
  DISPLAY=$display import -window "$window" "$work/$name.png"
  kill "$analyser" "$sim"
  wait "$analyser" "$sim" 2>/dev/null || true
  children=("${children[0]}")

  # A text wider than its label is cut at the label's edges: a column at either edge of the
  # label then holds more than the one colour of its background or frame.
  # The ACIA caption stands flush right against the counter beside it, by design.
  local bad=0 label x y w h rows edge edges colours
  while read -r label x y w h; do
    rows=$((h - 4))
    edges=("$x" $((x + w - 1)))
    [ "$label" != acia ] || edges=("$x")
    for edge in "${edges[@]}"; do
      colours=$(convert "$work/$name.png" -crop "1x${rows}+${edge}+$((y + 2))" +repage \
        -format %k info:)
      if [ "$colours" -ne 1 ]; then
        echo "  $label: text at its edge x=$edge ($colours colours)" >&2
        bad=1
      fi
    done
  done <"$work/labels"
  if [ "$bad" -ne 0 ]; then
    cp "$work/$name.png" "$cache/failed-$name.png"
    fail "labels overrun ($name), see $cache/failed-$name.png"
  fi
  echo "$name: every one of $(wc -l <"$work/labels") value labels holds its text"
}

echo "== the analyser with the fonts the package depends on"
check_window depends
[ -z "$shot_out" ] || cp "$work/depends.png" "$shot_out"

echo "== the analyser with DejaVu Sans alone"
# What a minimal Debian without the package's font has: fontconfig's first choice, DejaVu.
in_root apt-get install -y -q --no-install-recommends fonts-dejavu-core >/dev/null
in_root dpkg --remove --force-depends fonts-liberation2 fonts-liberation >/dev/null 2>&1 || true
families=$(in_root fc-list : family | sort -u | tr '\n' ';')
! grep -qi liberation <<<"$families" || fail "the Liberation fonts are still there: $families"
grep -q 'DejaVu Sans' <<<"$families" || fail "no DejaVu Sans: $families"
echo "fonts: $families"
check_window dejavu
[ -z "$dejavu_out" ] || cp "$work/dejavu.png" "$dejavu_out"
