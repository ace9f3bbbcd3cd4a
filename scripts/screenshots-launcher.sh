#!/usr/bin/env bash
# Saves a screenshot of Stelvar's window while it applies a program update:
# a scratch installation of this build's Stelvar with a signed update large
# enough to take a moment (build/bin/Stelvar and build/bin/makeupdate must be
# built), under Xvfb, to build/screenshots/launcher-update.png; then the
# installation's VERSION, which the About boxes show. LANG_CODE=RUS shows the
# Russian texts.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
out="$(pwd)/build/screenshots"
mkdir -p "$out"
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
cp build/bin/Stelvar "$base/"
ln -s "$(command -v 7za)" "$base/7za"
mkdir -p "$base/Lang" "$base/Tmp/pack"
cp installation/Lang/Stelvar.xml "$base/Lang/"
printf '[Pub]\r\nLang=%s\r\n[Stationdesk]\r\nUpdateFile=%s\r\n' "${LANG_CODE:-UKR}" "$base/Tmp/update.7z" > "$base/vandrel.ini"
printf '1.0.0\n' > "$base/VERSION"
# Random bytes do not pack: checking and moving them in takes a while.
head -c 150M /dev/urandom > "$base/Tmp/pack/Actwriter"
build/bin/makeupdate --genkey "$base/update_key.pub" "$base/update.sec"
build/bin/makeupdate --key "$base/update.sec" --from "$base/Tmp/pack" --version 1.0.1 --out "$base/Tmp/update.7z"
rm -rf "$base/Tmp/pack" "$base/update.sec"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  . "$SCREENSHOT_COMMON"
  "$1/Stelvar" &
  wait_for_window "Стелвар"
  sleep 0.5
  import -window root "$2/launcher-update.png"
  wait
' _ "$base" "$out"
echo "installed version: $(cat "$base/VERSION")"
ls -1 "$out"/launcher-update.png
