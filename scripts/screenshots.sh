#!/usr/bin/env bash
# Refreshes the README's pictures: starts Korvane on a virtual display,
# states a keyword search of sample/ in the keyword search dialog, runs it
# and saves the dialog and the result list as docs/images/*.png.
#   scripts/screenshots.sh [BUILD_DIR]
# Needs no display of its own; installs Xvfb, openbox, xdotool and
# ImageMagick when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out="$here/docs/images"

"$here/scripts/install-deps.sh" openbox xdotool imagemagick
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target korvane

# A display nobody uses.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display - 1)); done
export DISPLAY=":$display"
config=$(mktemp -d)
pids=()
cleanup() {
  # The program first, then the window manager and the display.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; sleep 0.2; done
  rm -rf "$config"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Waits until a window whose title matches $1 is shown; prints its id.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "screenshots: no window \"$1\" appeared" >&2
  return 1
}
wait_gone() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "screenshots: window \"$1\" stayed" >&2
  return 1
}

# Started in sample/, the keyword search dialog proposes that folder. No
# user settings: a settings folder of its own.
(cd "$here/sample" && XDG_CONFIG_HOME="$config" exec "$build/app/korvane") &
pids+=($!)
main=$(wait_window '^Korvane')
xdotool windowsize "$main" 1100 640
xdotool windowmove "$main" 40 40

# New: the keyword search item, OK.
wait_window '新規作成' >/dev/null
sleep 0.5
xdotool key Home space Return

# Three keywords, the last one ignoring case; subfolders too.
dialog=$(wait_window 'ｷｰﾜｰﾄﾞ検索$')
for keyword in greet name HELLO; do
  xdotool key alt+a
  sleep 0.3
  xdotool type --delay 20 "$keyword"
  xdotool key Return
  sleep 0.3
done
xdotool key alt+e alt+u alt+s
sleep 0.5
mkdir -p "$out"
import -window "$dialog" "$out/keyword-search-dialog.png"

# 検索, then the list maximised in the main window.
xdotool key Return
wait_gone '検索の実行'
sleep 0.5
# A double click on the list window's title bar (below the menu and tool
# bars) maximises it.
xdotool mousemove --window "$main" 300 66 click --repeat 2 --delay 80 1
xdotool mousemove --window "$main" 500 500
sleep 0.5
import -window "$main" "$out/result-list.png"
echo "Wrote $out/keyword-search-dialog.png and $out/result-list.png"
