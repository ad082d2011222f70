#!/usr/bin/env bash
# Builds the two Debian packages in build-package, quenlar-cli (the analysis without a window)
# and quenlar (the window, which depends on it); checks what each holds (desktop entry, AppStream
# metadata, icon, manual pages, the dissector and the extcap link, copyright and changelog,
# dependencies: none of the GUI's for quenlar-cli) and what lintian says of each; installs them
# with their Depends alone in a clean Debian root (scripts/cleanroot.sh: quenlar-cli first,
# alone), then with apt-get here, records and decodes the simulated bus with the installed
# programs, captures it with tshark through the installed extcap link, runs the installed analyser
# as a normal user on it under Xvfb with the trace-all on, checks the unit that records a port
# unattended (systemd-analyze verify, its hardening) and runs its command as the unit would, and
# purges both packages again. Stops at the first failure with a non-zero exit; whatever it
# started, installed or created goes again on the way out.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-package
id=org.quenlar.analyser
smoke_user=quenlar-smoke
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

work=$(mktemp -d)
chmod 755 "$work"  # the smoke user reads the package and writes its home below it
children=()
installed=0
created_user=""
stop_children() {
  for pid in "${children[@]}"; do $sudo kill "$pid" 2>/dev/null || true; done
  for pid in "${children[@]}"; do wait "$pid" 2>/dev/null || true; done
  children=()
}
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  stop_children
  if [ "$installed" -eq 1 ]; then purge || rc=1; fi
  if [ -n "$created_user" ]; then $sudo userdel "$created_user" || rc=1; fi
  $sudo rm -rf "$work"
  [ "$rc" -eq 0 ] && echo "package.sh: all checks passed" || echo "package.sh: FAILED" >&2
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Purges the package and whatever its install brought along.
purge() {
  local brought
  dpkg-query -W -f='${Package}\n' | sort >"$work/after"
  brought=$(comm -13 "$work/before" "$work/after" | tr '\n' ' ')
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quenlar quenlar-cli $brought
}
fail() {
  echo "package.sh: $*" >&2
  exit 1
}
. scripts/waituntil.sh  # the folder is the tree's top by now

# The purge at the end must not take away an installation that was here before.
# grep -q reads from a here-string, never a pipe: under pipefail a writer cut off by its early
# exit would fail the check at random.
for package in quenlar quenlar-cli; do
  if grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)"; then
    fail "$package is installed already; remove it first (apt-get purge quenlar quenlar-cli)"
  fi
done

echo "== build and package"
scripts/deps.sh
# Debian's hardening flags, as dpkg-buildpackage would give them: fortified functions, stack
# protection, a read-only relocation table bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DQUENLAR_BENCH=OFF -DQUENLAR_SANITIZE=OFF -DQUENLAR_FUZZ=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
# The two packages and nothing else: a file installed without a component of its own would
# make a third.
made=$(cd "$build" && ls -1 -- *.deb | LC_ALL=C sort | tr '\n' ' ')
[ "$made" = "quenlar-cli_${version}_$arch.deb quenlar_${version}_$arch.deb " ] ||
  fail "cpack made $made, not quenlar_${version}_$arch.deb and quenlar-cli_${version}_$arch.deb"
cp "$build/quenlar_${version}_$arch.deb" "$build/quenlar-cli_${version}_$arch.deb" "$work/"
chmod 644 "$work"/*.deb
deb=$work/quenlar_${version}_$arch.deb
cli_deb=$work/quenlar-cli_${version}_$arch.deb

echo "== what the packages hold"
dpkg-deb -I "$cli_deb"
dpkg-deb -I "$deb"
for package in "$cli_deb" "$deb"; do
  [ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "$(basename "$package") is not $version"
done
# quenlar-cli: the libraries dpkg-shlibdeps finds for it, QtCore and none of the GUI's, so that
# it installs where there is no display.
cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
for lib in libc6 libstdc++6 libqt6core6; do
  grep -q "\b$lib\b" <<<"$cli_depends" || fail "quenlar-cli's Depends lacks $lib: $cli_depends"
done
cli_names=$(tr ',|' '\n\n' <<<"$cli_depends" | awk '{print $1}')
for gui in libqt6gui6 libqt6widgets6 libqt6charts6 qt6-qpa-plugins fonts-liberation2 \
  fonts-liberation quenlar; do
  ! grep -qx "$gui" <<<"$cli_names" || fail "quenlar-cli depends on $gui: $cli_depends"
done
# quenlar: its own libraries, beside them the font the layout was drawn for and the Qt plugins
# that show a window, which the libraries only recommend, and the quenlar-cli its --decode and
# --capture run, of this very version.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q 'fonts-liberation2 | fonts-liberation' <<<"$depends" || fail "Depends lacks the font: $depends"
grep -q "\bquenlar-cli (= $version)" <<<"$depends" || fail "Depends lacks quenlar-cli (= $version): $depends"

list() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|' | sort; }
list "$deb" >"$work/files"
list "$cli_deb" >"$work/cli-files"
for f in /usr/bin/quenlar /usr/bin/quenlar-sim /usr/share/quenlar/extend.txt \
  /usr/share/quenlar/Extended.pdf /usr/share/applications/$id.desktop \
  /usr/share/metainfo/$id.metainfo.xml /usr/share/icons/hicolor/scalable/apps/$id.svg \
  /usr/share/man/man1/quenlar.1.gz /usr/share/man/man1/quenlar-sim.1.gz \
  /usr/share/doc/quenlar/copyright /usr/share/doc/quenlar/changelog.gz \
  /usr/share/lintian/overrides/quenlar; do
  grep -qx "$f" "$work/files" || fail "quenlar lacks $f"
done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in /usr/bin/quenlar-cli /usr/share/man/man1/quenlar-cli.1.gz \
  /usr/lib/systemd/system/quenlar-capture@.service \
  /usr/share/doc/quenlar-cli/copyright /usr/share/doc/quenlar-cli/changelog.gz \
  "/usr/lib/$multiarch/wireshark/plugins/quenlar.lua" "/usr/lib/$multiarch/wireshark/extcap/quenlar"; do
  grep -qx "$f" "$work/cli-files" || fail "quenlar-cli lacks $f"
done
# No file in both (dpkg would refuse the second); folders may be shared.
shared=$(comm -12 <(grep -v '/$' "$work/files") <(grep -v '/$' "$work/cli-files") || true)
[ -z "$shared" ] || fail "files in both packages: $shared"
for package in "$deb" "$cli_deb"; do
  outside=$(list "$package" | grep -v '^/usr/' | grep -vx -e '/' -e '/usr/' || true)
  [ -z "$outside" ] || fail "$(basename "$package"): files outside /usr: $outside"
  writable=$(dpkg-deb -c "$package" | awk '$1 ~ /^-.......w/ {print $6}')
  [ -z "$writable" ] || fail "$(basename "$package"): world-writable files: $writable"
done

# Both unpacked into one tree, as an install of both lays them out.
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$cli_deb" "$root"
# Wireshark's extcap program is quenlar-cli itself, by a link that holds wherever the root is.
[ "$(readlink "$root/usr/lib/$multiarch/wireshark/extcap/quenlar")" = ../../../../bin/quenlar-cli ] ||
  fail "the extcap link does not lead to ../../../../bin/quenlar-cli"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
# The entry starts a program and shows an icon that the package itself brings.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/$id.desktop")
icon_name=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$id.desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not in /usr/bin"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no icon $icon_name"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metadata launches another entry"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
for package in quenlar quenlar-cli; do
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/$package/copyright" || fail "$package's copyright file is not machine-readable"
  # Both come from the source package quenlar, whose changelog both carry.
  grep -q "^quenlar ($version)" <<<"$(zcat "$root/usr/share/doc/$package/changelog.gz" | sed -n 1p)" ||
    fail "$package's changelog's first entry is not $version"
done
# Lintian's errors fail the check; its warnings are read in the log.
for package in "$cli_deb" "$deb"; do
  lintian --info --display-info "$package" | tee "$work/lintian.txt" || true
  ! grep -q '^E: ' "$work/lintian.txt" || fail "lintian reports errors of $(basename "$package")"
done
for program in quenlar quenlar-sim quenlar-cli; do
  ! grep -qE 'RPATH|RUNPATH' <<<"$(readelf -d "$root/usr/bin/$program")" || fail "$program has a run path"
  grep -q ', stripped' <<<"$(file "$root/usr/bin/$program")" || fail "$program is not stripped"
done
# What quenlar-cli's Depends says, its program says too: no GUI library is loaded.
needed=$(readelf -d "$root/usr/bin/quenlar-cli" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
! grep -qE 'libQt6(Gui|Widgets|Charts)|libGL|libX|libxcb' <<<"$needed" ||
  fail "quenlar-cli needs a GUI library: $needed"

echo "== install with their Depends alone in a clean root"
$sudo scripts/cleanroot.sh "$cli_deb" "$deb"

echo "== install"
# What the install brings besides the packages goes again with the purge.
dpkg-query -W -f='${Package}\n' | sort >"$work/before"
installed=1
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$cli_deb" "$deb"
[ -x /usr/bin/quenlar ] || fail "/usr/bin/quenlar is missing after the install"
[ -x /usr/bin/quenlar-cli ] || fail "/usr/bin/quenlar-cli is missing after the install"
grep -q 'QUENLAR_COM1' <<<"$(/usr/bin/quenlar-sim --help)" || fail "the installed quenlar-sim --help"
grep -q -- '--capture' <<<"$(/usr/bin/quenlar-cli --help)" || fail "the installed quenlar-cli --help"
man -w quenlar quenlar-sim quenlar-cli >/dev/null || fail "man cannot find the manual pages"

echo "== the installed analyser as a normal user"
if ! id "$smoke_user" >/dev/null 2>&1; then
  $sudo useradd --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
    --user-group "$smoke_user"
  created_user=$smoke_user
fi
home=$work/home
mkdir "$home"
$sudo chown "$smoke_user:" "$home"
# A command after this runs as the smoke user, in a clean environment plus the NAME=VALUE words
# before it; started in the background, $! is the program itself, so that it can be ended.
as_user=($sudo setpriv --reuid="$smoke_user" --regid="$smoke_user" --init-groups
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8)

"${as_user[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  2>"$work/xvfb.log" &
children+=($!)
wait_until 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -1 "$work/display")

"${as_user[@]}" /usr/bin/quenlar-sim --load 60 --seed 1 >"$work/sim.out" 2>&1 &
children+=($!)
wait_until 100 grep -q '^QUENLAR_COM1=' "$work/sim.out" || fail "quenlar-sim: $(cat "$work/sim.out")"
port=$(grep -m1 '^QUENLAR_COM1=' "$work/sim.out")

# QUENLAR_OPEN=true: switching the trace off opens no editor.
"${as_user[@]}" DISPLAY="$display" "$port" QUENLAR_OPEN=true /usr/bin/quenlar 1 >"$work/quenlar.log" 2>&1 &
analyser=$!
children+=("$analyser")
window=$("${as_user[@]}" DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible \
  --name 'Quenlar : Extended Protocol Analyser' | head -1) || fail "no analyser window"
"${as_user[@]}" DISPLAY="$display" xdotool windowfocus --sync "$window"

data=$home/.local/share/quenlar
trace=$data/temp/traceall.txt
frames() {
  local n
  n=$(grep -cE '^([0-9A-F]{2} )+.$' "$trace" 2>/dev/null) || true
  echo "${n:-0}"
}
# Ctrl, then A: the trace-all on; once frames have come, off again, which completes the file.
"${as_user[@]}" DISPLAY="$display" xdotool key ctrl+a
wait_until 300 test -f "$trace" || fail "no $trace: $(cat "$work/quenlar.log")"
has_frames() { [ "$(frames)" -ge 50 ]; }
wait_until 300 has_frames || fail "$trace has $(frames) frames"
"${as_user[@]}" DISPLAY="$display" xdotool key ctrl+a
echo "trace-all of the installed analyser: $(frames) frames in $trace"
# Ctrl, then C: commands on, which opens the machine control window and so makes keydef.
"${as_user[@]}" DISPLAY="$display" xdotool key ctrl+c
wait_until 300 test -f "$data/keydef" || fail "no $data/keydef"
[ "$(stat -c %s "$data/keydef")" -eq 220 ] || fail "keydef is not four records"
kill -0 "$analyser" 2>/dev/null || fail "the analyser has ended: $(cat "$work/quenlar.log")"

stop_children

echo "== the installed quenlar --capture and --decode, handed over to quenlar-cli"
# Emptied first: the job's own redirection may come after the wait below has read the last run's.
: >"$work/sim.out"
"${as_user[@]}" /usr/bin/quenlar-sim --load 60 --seed 1 >"$work/sim.out" 2>&1 &
children+=($!)
wait_until 100 grep -q '^QUENLAR_COM1=' "$work/sim.out" || fail "quenlar-sim: $(cat "$work/sim.out")"
port=$(grep -m1 '^QUENLAR_COM1=' "$work/sim.out")
# SIGHUP, as a session that dropped sends it, closes the capture whole.
status=0
"${as_user[@]}" "$port" timeout -s HUP --preserve-status 3 /usr/bin/quenlar --capture \
  "$home/bus.pcapng" 1 >"$work/capture.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "quenlar --capture exited with $status: $(cat "$work/capture.out")"
grep -qE '^[1-9][0-9]* frames' "$work/capture.out" || fail "quenlar --capture: $(cat "$work/capture.out")"
# tshark finds the installed extcap link: the simulated port is an interface it captures.
listed=$("${as_user[@]}" "$port" tshark -D 2>&1) || true
grep -q "quenlar-com1 (Sony 9-pin COM1: " <<<"$listed" || fail "tshark -D lists no quenlar-com1: $listed"
"${as_user[@]}" "$port" tshark -i quenlar-com1 -a duration:2 -w "$home/shark.pcapng" >"$work/shark.out" 2>&1 ||
  fail "tshark on quenlar-com1: $(cat "$work/shark.out")"
[ "$("${as_user[@]}" tshark -r "$home/shark.pcapng" 2>/dev/null | wc -l)" -ge 5 ] ||
  fail "tshark captured too little on quenlar-com1: $(cat "$work/shark.out")"
stop_children
status=0
"${as_user[@]}" /usr/bin/quenlar --decode "$home/bus.pcapng" >"$work/decode.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "quenlar --decode exited with $status: $(cat "$work/decode.out")"
[ "$(wc -l <"$work/decode.out")" -ge 5 ] || fail "quenlar --decode: $(cat "$work/decode.out")"
echo "$(cat "$work/capture.out"); decoded into $(wc -l <"$work/decode.out") lines"

echo "== the unit that records a port unattended"
unit=/usr/lib/systemd/system/quenlar-capture@.service
# Installed, never enabled: no target wants an instance of it.
enabled=$(find /etc/systemd -name 'quenlar-capture@*' 2>/dev/null || true)
[ -z "$enabled" ] || fail "the package enabled the unit: $enabled"
# Loads the unit as systemd would, without systemd running: its settings, its command, its manual.
status=0
verify=$(systemd-analyze verify "${unit/@/@1}" 2>&1) || status=$?
[ "$status" -eq 0 ] && [ -z "$verify" ] || fail "systemd-analyze verify exited with $status: $verify"
echo "systemd-analyze verify ${unit/@/@1}: clean"
# Its hardening as systemd rates it, from 0 to 10: 0.7 when it was written; above 2 fails.
status=0
security=$(systemd-analyze security --offline=yes --threshold=20 "${unit/@/@1}" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "systemd-analyze security exited with $status: $security"
grep 'Overall exposure' <<<"$security"

# Its command on the simulated bus, run as the unit runs it: an account of no name in the dialout
# group (DynamicUser=, SupplementaryGroups=), a clean environment with the unit's own, the state
# folder a link into private/ as systemd lays it out for such an account, the pseudo-terminal
# given to the group as a serial port is. Specifiers: %i the port, %S the state folder.
: >"$work/sim.out"
"${as_user[@]}" /usr/bin/quenlar-sim --load 60 --seed 1 >"$work/sim.out" 2>&1 &
children+=($!)
wait_until 100 grep -q '^QUENLAR_COM1=' "$work/sim.out" || fail "quenlar-sim: $(cat "$work/sim.out")"
pty=$(grep -m1 '^QUENLAR_COM1=' "$work/sim.out")
pty=${pty#QUENLAR_COM1=}
$sudo chgrp dialout "$pty"
$sudo chmod 660 "$pty"
uid=61184
while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
state=$work/state
folder=$state/quenlar/com1
mkdir -p "$state/private/quenlar/com1" "$state/quenlar"
ln -s ../private/quenlar/com1 "$folder"
# Of an earlier run's files, the one past the two days goes at the start, the other stays.
old=$folder/com1-20000101-000000-00001.pcapng
recent=$folder/com1-20000102-000000-00001.pcapng
touch -d '3 days ago' "$old"
touch -d '1 day ago' "$recent"
$sudo chown -R "$uid:$uid" "$state/private/quenlar/com1"
command_of() { sed -n "s/^$1=-\{0,1\}//p" "$unit" | sed -e 's/%i/1/g' -e "s|%S|$state|g"; }
pre=$(command_of ExecStartPre)
start=$(command_of ExecStart)
[[ "$pre$start" != *%* ]] || fail "a specifier this check does not replace: $pre; $start"
read -ra pre <<<"$pre"
read -ra start <<<"$start"
mapfile -t unit_env < <(sed -n 's/^Environment=//p' "$unit")
as_unit=($sudo setpriv --reuid="$uid" --regid="$uid" --groups="$(getent group dialout | cut -d: -f3)"
  --no-new-privs env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/
  LANG=C.UTF-8 "${unit_env[@]}" QUENLAR_COM1="$pty")
"${as_unit[@]}" "${pre[@]}" || fail "the unit's ExecStartPre failed: ${pre[*]}"
[ ! -e "$old" ] && [ -e "$recent" ] || fail "the unit's ExecStartPre removed the wrong files"
# systemctl stop sends SIGTERM.
status=0
"${as_unit[@]}" timeout -s TERM --preserve-status 3 "${start[@]}" >"$work/unit.out" \
  2>"$work/unit.err" || status=$?
stop_children
[ "$status" -eq 0 ] || fail "the unit's ExecStart exited with $status: $(cat "$work/unit.err")"
[ ! -s "$work/unit.err" ] || fail "the unit's ExecStart complained: $(cat "$work/unit.err")"
made=$(find "$folder/" -name 'com1-*.pcapng' -newer "$recent")
grep -qE "/com1-[0-9]{8}-[0-9]{6}-00001\.pcapng$" <<<"$made" && [ "$(wc -l <<<"$made")" -eq 1 ] ||
  fail "the unit's ExecStart made $made"
[ "$(stat -c %u "$made")" -eq "$uid" ] || fail "$made is not the unit's account's"
grep -qE "^[1-9][0-9]* frames, .* bytes in $made$" "$work/unit.out" ||
  fail "the unit's ExecStart said: $(cat "$work/unit.out")"
$sudo quenlar-cli --decode "$made" >"$work/unit-decode.out" || fail "$made does not decode"
[ "$(wc -l <"$work/unit-decode.out")" -ge 5 ] || fail "$made decodes into too little"
echo "the unit's command as its account: $(cat "$work/unit.out"); decoded into" \
  "$(wc -l <"$work/unit-decode.out") lines"

echo "== purge"
purge
installed=0
[ ! -e /usr/bin/quenlar ] && [ ! -e /usr/bin/quenlar-cli ] && [ ! -e /usr/share/quenlar ] &&
  [ ! -e "$unit" ] || fail "files left after the purge"
