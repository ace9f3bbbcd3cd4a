#!/usr/bin/env bash
# The packages as a user gets them: builds both with cpack in BUILD (default
# build/), unpacks them into a scratch root with dpkg -x, lays out the
# starting content as the package's postinst does, and starts what was
# installed: Stelvar (which starts Stationdesk), norms and tra on a sample
# station, and the exchange server answering an import list.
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

# What postinst does in /opt/vandrel.
cp -Rn "$base/share/starting/." "$base/"
mkdir -p "$base/Tmp"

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
"$server" --root "$sroot" --add-user engineer "pass word" || fail "the server cannot add an account"
"$server" --root "$sroot" --port 0 > "$root/server.out" 2> "$root/server.err" &
pids+=("$!")
for _ in $(seq 1 50); do grep -q listening "$root/server.out" && break; sleep 0.2; done
url=$(sed -n 's/^listening on //p' "$root/server.out")
[ -n "$url" ] || fail "the installed server did not start: $(cat "$root/server.err")"
status=$(curl -s -o "$root/list.7z" -w '%{http_code}' "$url/import_list?login=engineer&pass=pass%20word")
[ "$status" = 200 ] || fail "the installed server answered $status"
7za l "$root/list.7z" > "$root/list.txt" && grep -q import_list.xml "$root/list.txt" || fail "the import list is not in the answer"
echo "the packages install and their programs start"
