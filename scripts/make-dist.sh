#!/usr/bin/env bash
# Puts the distribution folder together: the programs, the help, the
# installation description files and setup itself, which installs from it.
set -euo pipefail
build=${1:-build}
dist=${2:-$build/dist}
root=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$dist"
mkdir -p "$dist/help"
install -m 755 "$build/app/korvane" "$dist/korvane"
install -m 755 "$build/cli/korvane-cli" "$dist/korvane-cli"
install -m 755 "$build/setup/Setup" "$dist/Setup"
install -m 644 "$root/help/manual.html" "$dist/help/manual.html"
install -m 644 "$root/setup/dist/Setup.inf" "$root/setup/dist/Uninstall.inf" "$root/setup/dist/Readme.txt" "$dist/"
echo "Distribution folder: $dist (run $dist/Setup to install)"
