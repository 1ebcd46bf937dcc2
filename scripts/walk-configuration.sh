#!/usr/bin/env bash
# The configuration windows by keyboard alone (Xvfb + icewm, a screen
# reader's view through AT-SPI): Options > Configuration..., Space on
# "Require Configuration Password", the password defined in the change
# window, OK; then the password window refuses a wrong password (logged) and
# lets the right one through. Screenshots go to /tmp/config-walk-*.png.
# Needs: xvfb icewm xdotool x11-utils imagemagick python3-pyatspi
# at-spi2-core dbus-x11 (apt-get) and a built build/bin/tessarin.
set -euo pipefail
source "$(dirname "$0")/walk-common.sh"
icewm >/dev/null 2>&1 &
sleep 2
start_tessarin
sleep 3
fail() { echo "FAIL: $*"; exit 1; }
keys() { xdotool key --delay 150 "$@"; sleep 1; }
typed() { xdotool type --delay 30 "$1"; sleep 0.5; }
log() { iconv -f cp1252 -t utf-8 "$work/TS.LOG" | tr -d '\r'; }
shown() { /usr/bin/python3 -c "
import sys; sys.path.insert(0, '$tools')
import a11y
a11y.find(a11y.app('Tessarin'), role='$1', name='$2', timeout=8)" 2>/dev/null; }
enabled() { /usr/bin/python3 -c "
import sys; sys.path.insert(0, '$tools')
import a11y, pyatspi
n = a11y.find(a11y.app('Tessarin'), role='push button', name='$1', timeout=8)
sys.exit(0 if n.getState().contains(pyatspi.STATE_ENABLED) else 1)"; }

# First run: leave the welcome and new-file windows.
keys Escape; keys Escape
keys alt+o c
shown dialog "Tessarin Configuration" || fail "no configuration window"
enabled "Change..." && fail "Change... enabled without a required password"
import -window root /tmp/config-walk-configuration.png
keys space                       # Require Configuration Password
keys Return                      # "You must now define your configuration password."
shown dialog "Change Configuration Password" || fail "no change window"
typed "config secret"; keys Tab; typed "config secret"
import -window root /tmp/config-walk-change.png
keys Return                      # OK
keys Return                      # the reminder
enabled "Change..." || fail "Change... not enabled after defining the password"
keys Return                      # OK of the configuration window
log | grep -q "CONFIGURATION PASSWORD CHANGED" || fail "password change not logged"
log | grep -q "CONFIGURATION CHANGED" || fail "configuration change not logged"
[ "$(od -An -tx1 -j36 -N4 "$work/TS.CFG" | tr -d ' ')" = 01000000 ] || fail "REQUIRE_PASSWORD not written"

keys alt+o c
shown dialog "Configuration Password" || fail "no password window"
typed "not the password"; keys Return
import -window root /tmp/config-walk-refused.png
keys Return                      # "Incorrect configuration password!"
log | grep -q "FAILED CONFIGURATION UNLOCK" || fail "failed unlock not logged"
keys alt+o c
typed "config secret"; keys Return
shown dialog "Tessarin Configuration" || fail "the right password did not open the configuration"
keys Escape
echo "OK: defined, written, refused and logged, accepted — by keyboard alone"
