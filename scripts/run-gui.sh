#!/usr/bin/env bash
# Starts the Korvane program when there is a display; without one, says so
# and runs the command-line search of the sample folder instead.
set -euo pipefail
build=${1:-build}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/app/korvane"
fi
echo "No display (DISPLAY / WAYLAND_DISPLAY not set): running the command-line sample search instead of the Korvane window."
exec bash "$(dirname "$0")/run-sample.sh" "$build/cli/korvane-cli"
