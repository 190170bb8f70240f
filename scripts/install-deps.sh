#!/usr/bin/env bash
# Installs the Debian packages Korvane needs to build, test and benchmark.
# Only missing packages are installed; apt-get update runs only when needed.
set -euo pipefail

packages=(
  cmake g++ make ninja-build ccache pkg-config
  qt6-base-dev qt6-translations-l10n libgit2-dev git
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libpcre2-dev libvectorscan-dev
  fonts-noto-cjk xvfb xauth
)
if [ "$#" -gt 0 ]; then
  packages+=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
