#!/usr/bin/env bash
# Starts the workstation on the demo installation under Xvfb and saves
# screenshots of the station manager: its main window with a station
# selected, the analysis window of that station and the version history.
# They land in build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
demo="$(demo_folder)"
out="$(pwd)/build/screenshots"
mkdir -p "$out"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  . "$SCREENSHOT_COMMON"
  demo="$1"; out="$2"
  "$demo/Stelvar"
  wait_for_window "Менеджер|Стелвар|Stationdesk"
  sleep 1
  # The second station of the list: focus the station tree, then arrow keys.
  xdotool mousemove 150 400 click 1; sleep 0.3
  xdotool key Home Down Down; sleep 0.5
  import -window root "$out/manager-main.png"
  # Other operations -> analysis
  xdotool mousemove 279 8 click 1; sleep 0.5
  xdotool key Down Return; sleep 2
  import -window root "$out/manager-analysis.png"
  xdotool key Escape; sleep 0.5
  # Reference information -> version history
  xdotool mousemove 405 8 click 1; sleep 0.5
  xdotool key Down Return; sleep 1.5
  import -window root "$out/manager-history.png"
  xdotool key Escape; sleep 0.3
  pkill -f "$demo/Stationdesk" || true
' _ "$demo" "$out"
ls -1 "$out"/manager-*.png
