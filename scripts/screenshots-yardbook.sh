#!/usr/bin/env bash
# Starts the parks-and-tracks editor under Xvfb on the sample district station
# (322905) of a scratch copy of the demo installation (or of the folder given)
# and saves screenshots of its main window and of the three pages of the track
# property sheet. They land in build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
demo="$(demo_folder "${1:-}")"
out="$(pwd)/build/screenshots"
mkdir -p "$out"
# The editor works on a copy whose settings choose the track to show.
work="$(work_copy "$demo")"
trap 'rm -rf "$work"' EXIT
# Park A of the even park system, its track 4 selected.
sed -i '/^\[Yardbook_Editor\]/,/^\[/{s/^Station=.*/Station=322905\r/;s/^ParkSystem=.*/ParkSystem=1\r/;s/^Park=.*/Park=1\r/;s/^Track=.*/Track=2\r/}' "$work/vandrel.ini"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  . "$SCREENSHOT_COMMON"
  demo="$1"; out="$2"
  cd "$demo"
  ./Yardbook 322905 &
  pid=$!
  wait_for_window "Стелвар"
  sleep 1
  import -window root "$out/yardbook-main.png"
  # The track list, then the property sheet of the selected track.
  xdotool key F6; sleep 0.3
  xdotool key Return; sleep 1
  import -window root "$out/yardbook-sheet-main.png"
  xdotool key ctrl+Tab; sleep 0.7
  import -window root "$out/yardbook-sheet-operations.png"
  xdotool key ctrl+Tab; sleep 0.7
  import -window root "$out/yardbook-sheet-other.png"
  xdotool key Escape; sleep 0.3
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' _ "$work" "$out"
ls -1 "$out"/yardbook-*.png
