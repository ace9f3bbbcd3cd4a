#!/usr/bin/env bash
# Starts the act editor on the district sample station of the demo
# installation under Xvfb and saves screenshots: the main window with the
# station's act and its items, the table item of the securing norms, the
# choice window of its first field, a text item and the print dialog. They land in
# build/screenshots/. ACTWRITER_DEMO names another installation folder (one
# with the editor in it) instead of the demo installation.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
demo="$(demo_folder "${ACTWRITER_DEMO:-}")"
out="$(pwd)/build/screenshots"
mkdir -p "$out"
# The editor works on a copy, so that the sample stays as installed; the
# copy's settings open the station's act with the norms item selected.
work="$(work_copy "$demo")"
trap 'rm -rf "$work"' EXIT
sed -i 's/^TRA=.*/TRA=T322905\r/; s/^Item=.*/Item=T031000\r/' "$work/vandrel.ini"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  . "$SCREENSHOT_COMMON"
  work="$1"; out="$2"
  cd "$work"
  ./Actwriter 322905 &
  pid=$!
  wait_for_window "Стелвар"
  sleep 1
  import -window root "$out/actwriter-main.png"
  # A click on the empty part of the item tree gives it the focus and keeps
  # the selected item; Enter opens it.
  xdotool mousemove 900 700 click 1; sleep 0.3
  xdotool key Return; sleep 2
  import -window root "$out/actwriter-table.png"
  # F1 chooses the first field of the current cell: the track, from a list.
  xdotool key F1; sleep 1.5
  import -window root "$out/actwriter-choice.png"
  xdotool key Escape; sleep 0.5
  xdotool key Escape; sleep 0.8
  # Two items up is item 3.1, a text item.
  xdotool key Up Up Return; sleep 2
  import -window root "$out/actwriter-text.png"
  xdotool key Escape; sleep 0.5
  # The print dialog, from the toolbar (a click on the act gives the
  # commands back), with every group ticked.
  xdotool mousemove 200 84 click 1; sleep 0.5
  xdotool mousemove 287 28 click 1; sleep 2
  xdotool key space; sleep 0.5
  import -window root "$out/actwriter-print.png"
  xdotool key Escape; sleep 0.5
  kill -TERM "$pid"; wait "$pid" || true
' _ "$work" "$out"
ls -1 "$out"/actwriter-*.png
