#!/usr/bin/env bash
# Installs the Debian packages needed to build and run Tessarin and TS Wipe
# (scripts/run.sh). With --tests also what the tests need (scripts/test.sh
# passes it): pdftotext for the printed reports, and the walks' desktop -
# Xvfb, icewm, xdotool, xclip, ImageMagick for screenshots, the accessibility
# bus with its Python binding, and a D-Bus session bus. With --always it
# refreshes the package lists and installs even when everything looks
# present (used by CI on fresh machines).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libssl-dev libsodium-dev
  libsqlcipher-dev sqlcipher
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
  desktop-file-utils xdg-utils
)
TEST_PACKAGES=(
  poppler-utils
  xvfb xauth xclip xdotool icewm x11-utils imagemagick
  python3-pyatspi at-spi2-core dbus-daemon dbus-x11
)

always=""
for arg in "$@"; do
  case "$arg" in
    --always) always=1 ;;
    --tests) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
    *) echo "usage: $0 [--tests] [--always]" >&2; exit 2 ;;
  esac
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ -n "$always" ] || [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${PACKAGES[@]}"
fi
