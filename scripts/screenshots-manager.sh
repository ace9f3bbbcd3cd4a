#!/usr/bin/env bash
# Starts the workstation on the demo installation under Xvfb and saves
# screenshots of the station manager: its main window with a station
# selected, the analysis window of that station, the version history, the
# file dialog of "copy from disk" (Qt's own texts in the user's language) and
# the transfer window of an update while a server keeps silent, twice, so
# that its moving picture shows, and what Escape leaves afterwards.
# They land in build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
demo="$(demo_folder "${1:-}")"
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
  # Station operations -> copy from disk: the file dialog
  xdotool mousemove 90 8 click 1; sleep 0.5
  xdotool key Down Return; sleep 1.5
  import -window root "$out/manager-file-dialog.png"
  xdotool key Escape; sleep 0.5
  # A server that accepts and never answers, then the update.
  python3 -c "import socket,time
s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind((\"127.0.0.1\", 8089)); s.listen(); c=s.accept(); time.sleep(30)" &
  silent=$!
  sleep 0.5
  # The update button of the toolbar; the login window takes any account.
  xdotool mousemove 403 45 click 1; sleep 1.5
  xdotool type --delay 30 "demo"; xdotool key Tab; xdotool type --delay 30 "password"; xdotool key Return
  sleep 1.2
  import -window root "$out/manager-transfer-1.png"
  sleep 1
  import -window root "$out/manager-transfer-2.png"
  xdotool key Escape; sleep 1
  import -window root "$out/manager-after-escape.png"
  kill $silent 2>/dev/null || true
  pkill -f "$demo/Stationdesk" || true
' _ "$demo" "$out"
ls -1 "$out"/manager-*.png
