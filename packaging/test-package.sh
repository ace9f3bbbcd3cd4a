#!/usr/bin/env bash
# The packages as a user gets them: builds both with cpack in BUILD (default
# build/), unpacks them into a scratch root with dpkg -x, runs their
# maintainer scripts against that root (DPKG_ROOT, with the commands that
# would change this machine's users, groups and services recorded instead),
# and starts what was installed: Stelvar (which starts Stationdesk), norms
# and tra on a sample station, and the exchange server answering an import
# list. Then purges both the same way. It also checks what an administrator
# relies on: the server's options a conffile, no stray folders, the unit's
# exposure in `systemd-analyze security` and lintian, where they are present.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build}" && pwd)"
(cd "$build" && cpack -G DEB >/dev/null)
ws=$(ls "$build"/vandrel_*.deb | head -1)
srv=$(ls "$build"/vandrel-exchange-server_*.deb | head -1)
root="$(mktemp -d)"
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
