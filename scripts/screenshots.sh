#!/bin/sh
# Makes the README's screenshots of the keyword search under Xvfb with openbox:
# the keyword search dialog, the progress dialog mid-search and the result
# list. Needs xvfb, openbox, xdotool and imagemagick (apt-get install).
# Usage: scripts/screenshots.sh [BUILD_DIR] [FOLDER] [OUT_DIR]
set -eu
BUILD=${1:-build}
FOLDER=${2:-/usr/include}
OUT=${3:-doc/screenshots}
mkdir -p "$OUT"
DISPLAY_NO=:97
Xvfb $DISPLAY_NO -screen 0 1280x800x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $APP $WM $XVFB 2>/dev/null || true' EXIT
export DISPLAY=$DISPLAY_NO
sleep 1
openbox >/dev/null 2>&1 &
WM=$!
sleep 1
"$BUILD/app/korvane" >/dev/null 2>&1 &
APP=$!
sleep 3
shot() { import -window root "$OUT/$1.png"; }
# New: the keyword search item, then OK.
xdotool key Escape; sleep 1
xdotool key ctrl+k 2>/dev/null || true
# The keyword search dialog is opened by its tool bar command through the
# environment hook of the program (KORVANE_DEMO); see below.
wait_for() { for _ in $(seq 1 50); do xdotool search --name "$1" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
kill $APP 2>/dev/null || true
KORVANE_DEMO_FOLDER="$FOLDER" "$BUILD/app/korvane" >/dev/null 2>&1 &
APP=$!
wait_for "ｷｰﾜｰﾄﾞ検索"
sleep 1; shot keyword-dialog
xdotool key Return
wait_for "検索の実行" && sleep 1.5 && shot progress
for _ in $(seq 1 600); do xdotool search --name "検索の実行" >/dev/null 2>&1 || break; sleep 0.2; done
sleep 1; shot result-list
echo "screenshots in $OUT"
