#!/usr/bin/env bash
# The packages as a user gets them: builds both with cpack in BUILD (default
# build/), unpacks them into a scratch root with dpkg -x, runs their
# maintainer scripts against that root (DPKG_ROOT, with the commands that
# would change this machine's users, groups and services recorded instead),
# and starts what was installed: Stelvar (which starts Stationdesk), norms
# and tra on a sample station, and the exchange server answering an import
# list. Two engineers of the group, neither of them root, then save the
# settings, save a station and apply signed updates over each other's files.
# Then purges both the same way. It also checks what an administrator
# relies on: the server's options a conffile, no stray folders, the unit's
# exposure in `systemd-analyze security` and lintian, where they are present.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build}" && pwd)"
(cd "$build" && cpack -G DEB >/dev/null)
ws=$(ls "$build"/vandrel_*.deb | head -1)
srv=$(ls "$build"/vandrel-exchange-server_*.deb | head -1)
root="$(mktemp -d)"
# The engineers (numeric users, none made on this machine) reach the
# installation through it.
chmod 0755 "$root"
group=61000 engineer_a=61001 engineer_b=61002
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

dpkg-deb --field "$ws" Depends | grep -q p7zip-full || fail "the workstation does not depend on the archiver"
dpkg-deb --field "$srv" Depends | grep -q adduser || fail "the server does not depend on adduser"
dpkg -x "$ws" "$root"
dpkg -x "$srv" "$root"
base="$root/opt/vandrel"
for f in Stelvar Stationdesk norms tra 7za Lang/Stationdesk.xml share/starting/vandrel.ini share/starting/Data/322905_TRA.xml; do
  [ -e "$base/$f" ] || fail "$f is not installed"
done
[ ! -e "$base/vandrel.ini" ] || fail "the package overwrites the settings"
[ -f "$root/usr/share/applications/vandrel-stelvar.desktop" ] || fail "no desktop entry"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/vandrel-stelvar.svg" ] || fail "no icon"
unit="$root/lib/systemd/system/vandrel-exchange-server.service"
grep -q '^User=vandrel-exchange$' "$unit" || fail "the server's unit does not run it as its own user"
grep -q '^ExecStart=/usr/bin/vandrel-exchange-server ' "$unit" || fail "the server's unit starts something else"

# The administrator's options survive upgrades; the server's package puts
# nothing in the workstation's folder.
dpkg-deb --ctrl-tarfile "$srv" | tar -xO ./conffiles > "$root/conffiles" 2>/dev/null || true
grep -qx /etc/default/vandrel-exchange-server "$root/conffiles" || fail "the server's options are not a conffile"
dpkg-deb -c "$srv" > "$root/server-files.txt"
! grep -q ' \./opt' "$root/server-files.txt" || fail "the server's package carries a folder under /opt"
for deb in "$ws" "$srv"; do
  name=$(dpkg-deb --field "$deb" Package)
  dpkg-deb -c "$deb" > "$root/files.txt"
  for f in copyright changelog.gz README.Debian; do
    grep -q " \./usr/share/doc/$name/$f\$" "$root/files.txt" || fail "$name carries no $f"
  done
done
grep -q 'update_key.pub' "$root/usr/share/doc/vandrel/README.Debian" || fail "nothing says how to place the update key"
if command -v systemd-analyze >/dev/null; then
  exposure=$(systemd-analyze security --offline=true "$unit" 2>/dev/null | sed -n 's/.*Overall exposure level for .*: \([0-9.]*\).*/\1/p')
  [ -n "$exposure" ] || fail "systemd-analyze rated nothing"
  awk -v e="$exposure" 'BEGIN { exit !(e <= 3.0) }' || fail "the server's unit is exposed $exposure (at most 3.0)"
  echo "the server's unit: exposure $exposure"
fi
if command -v lintian >/dev/null; then
  # Findings the packaging accepts are overridden, each with its reason, in packaging/lintian/.
  lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$ws" "$srv" > "$root/lintian.txt" 2>&1 ||
    { cat "$root/lintian.txt"; fail "lintian finds errors or warnings"; }
fi

# The maintainer scripts against the scratch root. The commands that would
# change this machine are recorded instead of run.
stubs="$root/stubs"
mkdir -p "$stubs" "$root/control-ws" "$root/control-srv"
for c in adduser addgroup deluser delgroup chown chgrp deb-systemd-helper deb-systemd-invoke systemctl; do
  printf '#!/bin/sh\necho "%s $*" >> "%s"\n' "$c" "$root/commands.log" > "$stubs/$c"
done
# What the postinst gives the group vandrel goes to the numeric group that
# stands in for it here, so that the engineers below get exactly that.
printf '[ "$1" = vandrel ] || exit 0\nshift\nexec %s %s "$@"\n' "$(command -v chgrp)" "$group" >> "$stubs/chgrp"
printf '#!/bin/sh\n[ "$1" = passwd ] && [ "$2" = vandrel-exchange ] && [ -e "%s" ] && exit 0\n[ "$1" = group ] && [ -e "%s" ] && exit 0\nexit 2\n' \
  "$root/user-made" "$root/user-made" > "$stubs/getent"
chmod +x "$stubs"/*
dpkg-deb -e "$ws" "$root/control-ws"
dpkg-deb -e "$srv" "$root/control-srv"
scripts() { DPKG_ROOT="$root" PATH="$stubs:$PATH" sh "$@"; }
scripts "$root/control-ws/postinst" configure || fail "the workstation's postinst failed"
scripts "$root/control-srv/postinst" configure || fail "the server's postinst failed"
grep -q '^adduser --system .*vandrel-exchange$' "$root/commands.log" || fail "the server's postinst makes no user"
grep -q '^addgroup --system .*vandrel$' "$root/commands.log" || fail "the workstation's postinst makes no group"
[ -d "$root/var/lib/vandrel-exchange-server" ] || fail "the server's postinst makes no folder"
touch "$root/user-made"

# What the programs write is the group's, folders setgid; share/ and the
# archiver's link stay root's.
for f in . Data Tmp Lang Dic Dot Xsl; do
  [ "$(stat -c %a:%g "$base/$f")" = "2775:$group" ] || fail "$f is not the group's setgid folder: $(stat -c %a:%g "$base/$f")"
done
for f in vandrel.ini VERSION Stelvar Stationdesk norms tra Lang/Stationdesk.xml Data/322905_TRA.xml; do
  [ "$(stat -c %g "$base/$f")" = "$group" ] && [ -n "$(find "$base/$f" -perm -g+w)" ] || fail "$f is not the group's to write"
done
[ "$(stat -c %U:%G:%a "$base/share")" = root:root:755 ] || fail "share/ is not root's alone"
[ -z "$(find "$base/share" -perm /g+w,o+w)" ] || fail "the starting content is writable by others than root"

# Programs without windows on the installed data.
"$base/norms" --help >/dev/null || fail "norms does not start"
"$base/tra" 322905 > "$root/tra.txt" || fail "tra failed on the sample station"
grep -q "^T322905" "$root/tra.txt" || fail "tra does not print the sample station's acts"

# Stelvar starts the installed Stationdesk, which stays with its window.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$base/Stelvar" || fail "Stelvar failed"
manager=""
for _ in $(seq 1 50); do
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$base/Stationdesk" ] && manager="${p#/proc/}"
  done
  [ -n "$manager" ] && break
  sleep 0.2
done
[ -n "$manager" ] || fail "Stelvar did not start the installed Stationdesk"
pids+=("$manager")
sleep 2
kill -0 "$manager" 2>/dev/null || fail "the installed Stationdesk ended at once"

# The installed server answers with the sample stations offered.
server="$root/usr/bin/vandrel-exchange-server"
sroot="$root/var/lib/vandrel-exchange-server"
mkdir -p "$sroot/offered"
cp "$base/Data/"*_TRA.xml "$sroot/offered/"
printf 'pass word\n' | "$server" --root "$sroot" --add-user engineer || fail "the server cannot add an account"
"$server" --root "$sroot" --port 0 > "$root/server.out" 2> "$root/server.err" &
pids+=("$!")
for _ in $(seq 1 50); do grep -q listening "$root/server.out" && break; sleep 0.2; done
url=$(sed -n 's/^listening on //p' "$root/server.out")
[ -n "$url" ] || fail "the installed server did not start: $(cat "$root/server.err")"
status=$(curl -s -o "$root/list.7z" -w '%{http_code}' "$url/import_list?login=engineer&pass=pass%20word")
[ "$status" = 200 ] || fail "the installed server answered $status"
7za l "$root/list.7z" > "$root/list.txt" && grep -q import_list.xml "$root/list.txt" || fail "the import list is not in the answer"
for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
pids=()

# Two engineers of the group, neither of them root, with the mask a login
# usually has, on the installation as the postinst left it.
as_engineer() {
  local uid="$1" home="$root/home-$1"
  shift
  mkdir -p "$home"
  chown "$uid:$group" "$home"
  chmod 700 "$home"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u VANDREL_MESSAGE_LOG HOME="$home" XDG_RUNTIME_DIR="$home" \
    setpriv --reuid="$uid" --regid="$group" --groups="$group" -- sh -c 'umask 022; ulimit -c 0; exec "$@"' sh "$@"
}
owned_by() {  # FILE UID: made by that engineer, and the group's to write
  [ "$(stat -c %u:%g "$base/$1")" = "$2:$group" ] && [ -n "$(find "$base/$1" -perm -g+w)" ]
}
set_pending() {  # what Stationdesk records after a download, as an engineer
  as_engineer "$1" sed -i "s|^UpdateFile=.*|UpdateFile=$2\r|" "$base/vandrel.ini"
}
stop_managers() {  # the Stationdesks this test started
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$base/Stationdesk" ] && kill "${p#/proc/}" 2>/dev/null
  done
  return 0
}

# The administrator places the update key, as README.Debian says.
keys="$root/keys"
mkdir -p "$keys"
"$build/bin/makeupdate" --genkey "$keys/update_key.pub" "$keys/update.sec" || fail "makeupdate makes no key"
"$build/bin/makeupdate" --genkey "$keys/own.pub" "$keys/own.sec" || fail "makeupdate makes no key"
install -o root -g root -m 0644 "$keys/update_key.pub" "$base/update_key.pub"
chmod 0755 "$keys"
chmod 0644 "$keys/own.sec"

# A station saved by one engineer and saved over by the other.
store=(--station 322905 --track 36 --from 3 --to 2 --wagon 1 --loco 0 --profile 2 --formula 1 --method classical --store)
for who in "$engineer_a" "$engineer_b"; do
  as_engineer "$who" "$base/norms" "${store[@]}" > "$root/norms.out" 2>&1 ||
    fail "engineer $who cannot save a station: $(cat "$root/norms.out")"
  owned_by Data/322905_TRA.xml "$who" || fail "the station engineer $who saved is not the group's"
done

# The settings: the first engineer's Stelvar, without a display, records an
# update it refuses (signed with a key that is not the installation's); the
# second engineer's Stationdesk tells it and clears it.
version=$(head -n 1 "$base/VERSION")
mkdir -p "$root/update/Lang"
cp "$base/norms" "$root/update/norms"
cp "$base/Lang/Stationdesk.xml" "$root/Stationdesk.xml"
make_update() {  # SECRET VERSION ARCHIVE
  printf '<!-- %s -->\r\n' "$2" | cat "$root/Stationdesk.xml" - > "$root/update/Lang/Stationdesk.xml"
  "$build/bin/makeupdate" --key "$1" --from "$root/update" --version "$2" --out "$3" >/dev/null || fail "makeupdate signs no update"
}
make_update "$keys/own.sec" "$version.1" "$base/Tmp/refused.7z"
set_pending "$engineer_a" "$base/Tmp/refused.7z"
# (The Stationdesk it starts finds no display and ends.)
as_engineer "$engineer_a" "$base/Stelvar" > "$root/stelvar.out" 2>&1 || fail "Stelvar failed: $(cat "$root/stelvar.out")"
grep -q '^UpdateRefused=\[update.unsigned\]' "$base/vandrel.ini" || fail "Stelvar without a display does not record the refusal"
grep -q $'^UpdateFile=\r$' "$base/vandrel.ini" || fail "Stelvar would try the refused update again"
owned_by vandrel.ini "$engineer_a" || fail "the settings the first engineer saved are not the group's"
stop_managers
as_engineer "$engineer_b" env QT_QPA_PLATFORM=offscreen VANDREL_MESSAGE_LOG="$root/home-$engineer_b/messages.log" \
  "$base/Stationdesk" > "$root/stationdesk.out" 2>&1 &
pids+=("$!")
for _ in $(seq 1 300); do grep -q $'^UpdateRefused=\r$' "$base/vandrel.ini" && break; sleep 0.2; done
grep -q $'^UpdateRefused=\r$' "$base/vandrel.ini" || fail "the second engineer's Stationdesk cannot save the settings"
owned_by vandrel.ini "$engineer_b" || fail "the settings the second engineer saved are not the group's"
grep -q '^7|' "$root/home-$engineer_b/messages.log" || fail "Stationdesk does not tell the refused update"
stop_managers

# Signed updates, each applied by one engineer over the other's files.
# Whoever replaces the key can no longer update anything.
n=2
for who in "$engineer_b" "$engineer_a"; do
  other=$([ "$who" = "$engineer_a" ] && echo "$engineer_b" || echo "$engineer_a")
  make_update "$keys/update.sec" "$version.$n" "$base/Tmp/update.7z"
  set_pending "$other" "$base/Tmp/update.7z"
  log="$root/home-$who/messages.log"
  rm -f "$log"
  as_engineer "$who" env QT_QPA_PLATFORM=offscreen VANDREL_MESSAGE_LOG="$log" "$base/Stelvar" > "$root/stelvar.out" 2>&1 ||
    fail "Stelvar failed: $(cat "$root/stelvar.out")"
  [ ! -s "$log" ] || fail "engineer $who's Stelvar refused the update: $(cat "$log")"
  [ "$(head -n 1 "$base/VERSION")" = "$version.$n" ] || fail "engineer $who's Stelvar did not apply the update"
  cmp -s "$root/update/Lang/Stationdesk.xml" "$base/Lang/Stationdesk.xml" || fail "the update's language file is not in place"
  grep -q $'^UpdateFile=\r$' "$base/vandrel.ini" || fail "Stelvar keeps the applied update pending"
  for f in VERSION Lang/Stationdesk.xml norms; do
    owned_by "$f" "$who" || fail "$f that engineer $who's update wrote is not the group's"
  done
  ! ls "$base/Tmp" | grep -q 'Update staging' || fail "the update leaves its staging folder"
  as_engineer "$other" "$base/norms" --help > /dev/null || fail "the updated norms does not start"
  stop_managers
  n=$((n + 1))
done
as_engineer "$engineer_a" sh -c "mv '$base/update_key.pub' '$base/Tmp/key' && cp '$keys/own.pub' '$base/update_key.pub'" ||
  fail "the test cannot swap the key"
make_update "$keys/own.sec" "$version.$n" "$base/Tmp/update.7z"
set_pending "$engineer_a" "$base/Tmp/update.7z"
as_engineer "$engineer_a" "$base/Stelvar" > "$root/stelvar.out" 2>&1 || fail "Stelvar failed: $(cat "$root/stelvar.out")"
stop_managers
grep -q '^UpdateRefused=\[update.untrusted_key\]' "$base/vandrel.ini" || fail "an engineer's own key verifies updates"
[ "$(head -n 1 "$base/VERSION")" = "$version.$((n - 1))" ] || fail "an update signed with an engineer's own key was applied"
for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
pids=()

# Purge: what the packages made goes, the engineers' stations stay. Two
# sample stations as shipped (Stationdesk may have rewritten them when it
# listed them), one changed, one new.
cp "$base/share/starting/Data/322805_TRA.xml" "$base/share/starting/Data/452108_TRA.xml" "$base/Data/"
echo "<!-- changed -->" >> "$base/Data/322905_TRA.xml"
cp "$base/Data/322805_TRA.xml" "$base/Data/999999_TRA.xml"
: > "$root/commands.log"
scripts "$root/control-ws/postrm" purge || fail "the workstation's postrm purge failed"
scripts "$root/control-srv/postrm" purge || fail "the server's postrm purge failed"
for gone in "$base/vandrel.ini" "$base/Tmp" "$base/Data/322805_TRA.xml" "$base/Data/452108_TRA.xml" \
            "$root/var/lib/vandrel" "$root/var/lib/vandrel-exchange-server"; do
  [ ! -e "$gone" ] || fail "purge leaves ${gone#$root}"
done
for kept in "$base/Data/322905_TRA.xml" "$base/Data/999999_TRA.xml"; do
  [ -e "$kept" ] || fail "purge takes away the engineers' ${kept#$root}"
done
for c in "deluser --system --quiet vandrel-exchange" "delgroup --system --quiet vandrel-exchange" \
         "delgroup --system --quiet vandrel" "deb-systemd-helper purge vandrel-exchange-server.service"; do
  grep -qx "$c" "$root/commands.log" || fail "purge does not run: $c"
done
echo "the packages install, their programs start, and purge removes what they made"
