# Sourced by the screenshot scripts (from the repository's top folder). `demo_folder [FOLDER]` prints the
# installation to use: FOLDER when given, else the demo installation, laid
# out by demo.sh. `work_copy FOLDER` prints a scratch copy of it (removed when
# the script ends), for a program that changes what it opens. Inside Xvfb,
# `wait_for_window PATTERN` waits up to ten seconds for a window whose title
# matches.
demo_folder() {
  if [ -n "${1:-}" ]; then
    (cd "$1" && pwd)
  else
    bash scripts/demo.sh --prepare >&2
    echo "$(pwd)/build/demo"
  fi
}

work_copy() {
  local work
  work="$(mktemp -d)"
  cp -r "$1"/. "$work"/
  echo "$work"
}

wait_for_window() {
  for _ in $(seq 1 50); do
    xdotool search --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
# The scripts run their steps in a shell of xvfb-run, which sources this file
# again by this name.
SCREENSHOT_COMMON="$(pwd)/scripts/screenshot-common.sh"
export SCREENSHOT_COMMON
