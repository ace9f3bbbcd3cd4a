#!/usr/bin/env bash
# Starts the shunting-areas editor on the district sample station of the demo
# installation under Xvfb and saves screenshots: the main window with the
# first area's groups of tracks, and the group dialog of its first group.
# They land in build/screenshots/. SHUNTMAP_DEMO names another installation
# folder (one with the editor in it) instead of the demo installation.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
demo="$(demo_folder "${SHUNTMAP_DEMO:-}")"
out="$(pwd)/build/screenshots"
mkdir -p "$out"
# The editor works on a copy, so that the sample stays as installed.
work="$(work_copy "$demo")"
trap 'rm -rf "$work"' EXIT

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  . "$SCREENSHOT_COMMON"
  work="$1"; out="$2"
  cd "$work"
  ./Shuntmap 322905 &
  pid=$!
  wait_for_window "Стелвар"
  sleep 1
  import -window root "$out/shuntmap-main.png"
  # The first group of the right tree, opened with a double click.
  xdotool mousemove 400 80 click --repeat 2 --delay 80 1; sleep 1.5
  import -window root "$out/shuntmap-group.png"
  xdotool key Escape; sleep 0.3
  kill -TERM "$pid"; wait "$pid" || true
' _ "$work" "$out"
ls -1 "$out"/shuntmap-*.png
