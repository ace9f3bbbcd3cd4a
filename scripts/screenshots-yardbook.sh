#!/usr/bin/env bash
# Starts the parks-and-tracks editor under Xvfb on the sample district station
# (322905) of a scratch copy of the installed data and saves screenshots of
# its main window and of the three pages of the track property sheet. They
# land in build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$(cd .. && pwd)" CCACHE_NOHASHDIR=1
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build build -j2 --target Yardbook
out="$(pwd)/build/screenshots"
demo="$(pwd)/build/yardbook-demo"
rm -rf "$demo"
mkdir -p "$out" "$demo"
cp -r installation/. "$demo/"
cp build/bin/Yardbook "$demo/"
# Park A of the even park system, its track 4 selected.
sed -i '/^\[Yardbook_Editor\]/,/^\[/{s/^Station=.*/Station=322905\r/;s/^ParkSystem=.*/ParkSystem=1\r/;s/^Park=.*/Park=1\r/;s/^Track=.*/Track=2\r/}' "$demo/vandrel.ini"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  demo="$1"; out="$2"
  cd "$demo"
  ./Yardbook 322905 &
  pid=$!
  for i in $(seq 1 50); do xdotool search --name "Стелвар" >/dev/null 2>&1 && break; sleep 0.2; done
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
' _ "$demo" "$out"
ls -1 "$out"/yardbook-*.png
