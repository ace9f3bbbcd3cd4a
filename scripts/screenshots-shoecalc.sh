#!/usr/bin/env bash
# Starts the securing-norms calculator on a track of a sample station under
# Xvfb and saves screenshots of the profile window on each of its tabs, with
# the drawing of the profile, and of the new calculation dialog. They land in
# build/screenshots/. With a folder as argument it uses that installation
# instead of laying out the demo one.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
demo="$(demo_folder "${1:-}")"
out="$(pwd)/build/screenshots"
mkdir -p "$out"

xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  set -u
  . "$SCREENSHOT_COMMON"
  demo="$1"; out="$2"
  # Track 2 of the sample station 322905: six marks, five areas, two calculations.
  VANDREL_MESSAGE_LOG="$out/shoecalc-messages.log" "$demo/Shoecalc" 322905 PARK 2 &
  pid=$!
  wait_for_window "Ковилар"
  sleep 1.5
  # The focus into the marks table, its second row selected.
  xdotool mousemove 400 110 click 1; sleep 0.3
  xdotool key Home Down; sleep 0.5
  import -window root "$out/shoecalc-marks.png"
  xdotool key ctrl+Tab; sleep 0.3
  xdotool key Home Down Down; sleep 0.5
  import -window root "$out/shoecalc-areas.png"
  xdotool key ctrl+Tab; sleep 0.3
  # The first calculation selected: the drawing shows its stretch and norms.
  xdotool key Home Down Up; sleep 0.5
  import -window root "$out/shoecalc-calculations.png"
  # The toolbar button "Add": the new calculation dialog.
  xdotool mousemove 46 38 click 1; sleep 1.5
  import -window root "$out/shoecalc-new-calculation.png"
  xdotool key Escape; sleep 0.5
  # Ending the program unlocks the station document.
  kill "$pid"; wait "$pid" || true
' _ "$demo" "$out"
ls -1 "$out"/shoecalc-*.png
