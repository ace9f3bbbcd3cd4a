#!/usr/bin/env bash
# Starts the act editor on the district sample station of the demo
# installation under Xvfb and saves screenshots: the main window with the
# station's act and its items, the table item of the securing norms, the
# choice window of its first field, a text item and the print dialog; then,
# in Ukrainian and in Russian, the new-act dialog with OK enabled after a
# click on an object, the new act's approval item with its row filled from
# the choice window, and the norms table after the norms of a track were
# imported after its second row. They land in build/screenshots/. ACTWRITER_DEMO names another installation folder (one
# with the editor in it) instead of the demo installation.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
demo="$(demo_folder "${ACTWRITER_DEMO:-}")"
out="$(pwd)/build/screenshots"
mkdir -p "$out"
# run_actwriter LANG TRA ITEM STEPS: the editor on the station, under Xvfb,
# in a fresh copy of the installation (so that the sample stays as
# installed) whose settings open the act TRA with its item ITEM selected, in
# the language LANG unless it is empty. Once the window shows, the shell
# function STEPS takes the screenshots into $out (it sees $out, $lang and
# the editor's $pid) and ends the editor.
copy=""
trap 'rm -rf "$copy"' EXIT
run_actwriter() {
  copy="$(work_copy "$demo")"
  sed -i "s/^TRA=.*/TRA=$2\r/; s/^Item=.*/Item=$3\r/" "$copy/vandrel.ini"
  [ -z "$1" ] || sed -i "s/^Lang=.*/Lang=$1\r/" "$copy/vandrel.ini"
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    set -u
    . "$SCREENSHOT_COMMON"
    work="$1"; out="$2"; lang="$3"
    eval "$4"
    cd "$work"
    ./Actwriter 322905 &
    pid=$!
    wait_for_window "Стелвар"
    sleep 1
    "$5"
  ' _ "$copy" "$out" "$1" "$(declare -f "$4")" "$4"
  rm -rf "$copy"
}

# The main window with the act's items; the norms table, the choice window of
# its first field, the text item and the print dialog.
main_steps() {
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
}

# A new act, its approval item with the row filled from the choice window.
new_act_steps() {
  # "Add" on the toolbar, then one click on the first object: OK is alive.
  xdotool mousemove 35 28 click 1; sleep 2
  xdotool mousemove 500 234 click 1; sleep 0.8
  import -window root "$out/actwriter-new-$lang.png"
  # OK, and Yes to the question.
  xdotool mousemove 812 547 click 1; sleep 1; xdotool key Return; sleep 2
  # The title part opened, the approval item double-clicked: its row is
  # there; F1 chooses the kind of document from its list.
  xdotool mousemove 459 84 click 1; sleep 0.7
  xdotool mousemove 560 120 click --repeat 2 --delay 80 1; sleep 2.5
  xdotool key F1; sleep 1.5; xdotool key Down Return; sleep 1.5
  import -window root "$out/actwriter-approval-$lang.png"
  # A window is still open on the scratch copy: no need to end politely.
  kill -KILL "$pid"; wait "$pid" || true
}

# The norms of a track imported after row 2 of the norms table.
import_steps() {
  xdotool mousemove 900 700 click 1; sleep 0.3
  xdotool key Return; sleep 3
  # The cursor on row 2, "Norms" on the toolbar, the second track ticked,
  # OK and Yes: its rows come after row 2, every row as high as its text.
  xdotool key Down; sleep 0.5
  xdotool mousemove 523 28 click 1; sleep 2
  xdotool mousemove 384 253 click 1; sleep 0.3
  xdotool mousemove 772 567 click 1; sleep 1
  xdotool key Return; sleep 2; xdotool key Return; sleep 1.5
  import -window root "$out/actwriter-import-$lang.png"
  kill -KILL "$pid"; wait "$pid" || true
}

run_actwriter "" T322905 T031000 main_steps
# A new act and a mid-table import, in each language, each on a fresh copy.
for lang in UKR RUS; do
  run_actwriter "$lang" R "" new_act_steps
  run_actwriter "$lang" T322905 T031000 import_steps
done
ls -1 "$out"/actwriter-*.png
