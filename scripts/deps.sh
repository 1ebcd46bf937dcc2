#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run Tessarin and
# TS Wipe. With --always it refreshes the package lists and installs even when
# everything looks present (used by CI on fresh machines).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libssl-dev
  libsqlcipher-dev sqlcipher
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
  poppler-utils
  desktop-file-utils xdg-utils
  xvfb xauth xclip
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${1:-}" = "--always" ] || [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${PACKAGES[@]}"
fi
