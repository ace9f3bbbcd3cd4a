#!/usr/bin/env bash
# Every program's main window as a user meets it on a 1280x800 screen: lays
# out a scratch installation from the build, then, under Xvfb with a window
# manager, starts Stationdesk, Yardbook, Shoecalc (on a track), Actwriter and
# Shuntmap on the sample station 322905, each directly and the way its
# starter starts it (Stationdesk by Stelvar; the editors in the "normal"
# state that Stationdesk and Yardbook pass on), in Ukrainian and again with
# Lang=RUS. For each window it checks that the window with its frame lies
# within the screen and covers at least two thirds of it, and that its
# caption carries no program name appended to the language file's text; it
# saves a screenshot of each. After each editor has closed, the station file
# must be unlocked and have a line break between every two adjacent tags.
#
#   bash scripts/check-windows.sh [BUILD [OUT]]
#
# BUILD is the build folder (build/), OUT where the screenshots go
# (BUILD/screenshots/windows). Exit 77 (skipped) where Xvfb is missing.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  cd "$(dirname "$0")/.."
  build="$(cd "${1:-build}" && pwd)"
  out="${2:-$build/screenshots/windows}"
  if ! command -v Xvfb >/dev/null || ! command -v xvfb-run >/dev/null; then
    echo "Xvfb is missing: the windows are not checked"
    exit 77
  fi
  for tool in openbox xdotool xwininfo xprop import; do
    command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  done
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  cmake --install "$build" --prefix "$work/install" >/dev/null
  mkdir -p "$out"
  rm -f "$out"/*.png
  xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --inside "$work" "$out"
  exit $?
fi

work="$2"
out="$3"
base="$work/install"
screen_w=1280
screen_h=800
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

export XDG_RUNTIME_DIR="$work/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# The suite runs with the offscreen platform; here the windows go to the
# virtual display.
unset VANDREL_WINDOW_STATE QT_QPA_PLATFORM
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager owns the screen once it has named itself on the root.
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.2
done

# The process of the installation's program NAME (started by another one).
pid_of() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$base/$1" ] && { echo "${p#/proc/}"; return 0; }
  done
  return 1
}

# The largest visible window of process PID.
main_window() {
  local w best="" area best_area=0
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    area=$(xwininfo -id "$w" 2>/dev/null | awk '/^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print w*h+0}')
    if [ "$area" -gt "$best_area" ]; then best="$w"; best_area="$area"; fi
  done
  [ -n "$best" ] && echo "$best"
}

# "x y w h" of the window's frame: its inner rectangle and the frame extents
# the window manager gives it.
frame_of() {
  local info x y w h ext l=0 r=0 t=0 b=0
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
  w=$(awk '/^ *Width:/{print $2}' <<<"$info")
  h=$(awk '/^ *Height:/{print $2}' <<<"$info")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  if [ -n "$ext" ]; then IFS=, read -r l r t b <<<"$ext"; fi
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $w $h"
}

# Checks the main window of PID (named SHOT) and saves its screenshot.
check_window() {
  local pid="$1" shot="$2" win="" fx fy fw fh w h title placed=""
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || { fail "$shot: the program ended without a window"; return; }
    win=$(main_window "$pid" || true)
    if [ -n "$win" ]; then
      read -r fx fy fw fh w h <<<"$(frame_of "$win")"
      if [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le $screen_w ] && [ $((fy + fh)) -le $screen_h ] &&
        [ $((w * h * 3)) -ge $((screen_w * screen_h * 2)) ]; then
        placed=yes
        break
      fi
    fi
    sleep 0.2
  done
  # A moment for the window to paint itself.
  sleep 1
  import -window root "$out/$shot.png"
  if [ -z "$win" ]; then
    fail "$shot: no window appeared"
    return
  fi
  [ -n "$placed" ] || fail "$shot: frame ${fw}x${fh} at $fx,$fy, inside ${w}x${h}: not within the screen or under two thirds of it"
  title=$(xdotool getwindowname "$win")
  case "$title" in
    *"— Stationdesk" | *"— Yardbook" | *"— Shoecalc" | *"— Actwriter" | *"— Shuntmap")
      fail "$shot: the caption \"$title\" carries the program's name" ;;
  esac
  echo "$shot: ${w}x${h} (frame ${fw}x${fh} at $fx,$fy) \"$title\""
}

# Ends PID as the system asks a program to end (an editor closes its window
# as the user does) and waits for it.
close_program() {
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.2
  done
  fail "$2: did not end"
  kill -KILL "$1" 2>/dev/null || true
}

station="$base/Data/322905_TRA.xml"
check_closed() {
  grep -q 'pr_locked="0"' "$station" || fail "$1: the station is still locked after the editor closed"
  if grep -q '><' "$station"; then fail "$1: the station file is not in its closed layout (\"><\" in it)"; fi
  head -c 45 "$station" | grep -q '^<?xml version="1.0" encoding="windows-1251"?>' ||
    fail "$1: the station file does not start with its declaration"
}

run_editor() {
  local program="$1" how="$2" lang="$3"
  shift 3
  local shot="$lang-$program-$how" pid
  if [ "$how" = started ]; then
    (cd "$base" && VANDREL_WINDOW_STATE=normal exec "./$program" "$@") &
  else
    (cd "$base" && exec "./$program" "$@") &
  fi
  pid=$!
  check_window "$pid" "$shot"
  close_program "$pid" "$shot"
  wait "$pid" 2>/dev/null || true
  check_closed "$shot"
}

run_manager() {
  local how="$1" lang="$2" shot="$2-Stationdesk-$1" pid=""
  if [ "$how" = started ]; then
    "$base/Stelvar"
    for _ in $(seq 1 100); do
      pid=$(pid_of Stationdesk || true)
      [ -n "$pid" ] && break
      sleep 0.2
    done
    [ -n "$pid" ] || { fail "$shot: Stelvar did not start Stationdesk"; return; }
  else
    "$base/Stationdesk" &
    pid=$!
  fi
  check_window "$pid" "$shot"
  close_program "$pid" "$shot"
}

for lang in UKR RUS; do
  if [ "$lang" = RUS ]; then
    export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
  else
    export LANG=uk_UA.UTF-8 LC_ALL=uk_UA.UTF-8
  fi
  sed -i "/^\[Pub\]/,/^\[/{s/^Lang=.*/Lang=$lang\r/}" "$base/vandrel.ini"
  for how in direct started; do
    run_manager "$how" "$lang"
    run_editor Yardbook "$how" "$lang" 322905
    run_editor Shoecalc "$how" "$lang" 322905 PARK 2
    run_editor Actwriter "$how" "$lang" 322905
    run_editor Shuntmap "$how" "$lang" 322905
  done
done

kill "$wm" 2>/dev/null || true
echo "screenshots: $out"
if [ "$failures" -gt 0 ]; then
  echo "$failures window checks failed" >&2
  exit 1
fi
echo "every main window lies within the screen and covers two thirds of it"
