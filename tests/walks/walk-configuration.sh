#!/usr/bin/env bash
# The configuration windows by keyboard, checked through a screen reader's
# view: Options > Configuration..., Space on "Require Configuration
# Password", Esc on the change window leaves it off; the box toggled again
# through AT-SPI (the toggle answers at once), the password defined in the
# change window, OK; then the password window refuses a wrong password
# (logged) and lets the right one through.
source "$(dirname "$0")/walk-common.sh"
start_tessarin
pass_first_start

open_configuration() {
  keys_to '^Tessarin$' alt+o
  sr wait "menu item" "Configuration..." >/dev/null || fail "Alt+O did not open the Options menu"
  xdotool key c
}

open_configuration
window '^Tessarin Configuration$' >/dev/null || fail "no configuration window"
sr enabled "push button" "Change..." && fail "Change... enabled without a required password"
keys_to '^Tessarin Configuration$' space       # Require Configuration Password
alert_says "define your configuration password" || fail "no request to define the password"
answer OK
keys_to '^Change Configuration Password$' Escape
no_window '^Change Configuration Password$' || fail "Esc did not close the change window"
until_true eval '! sr enabled "push button" "Change..."' || fail "Change... enabled after the definition was cancelled"
# The same box toggled as a screen reader toggles it: the toggle is answered
# at once, and the request and the change window follow.
sr press "check box" "Require Configuration Password" 1 || fail "the toggle did not answer within a second"
alert_says "define your configuration password" || fail "no request to define the password after the toggle"
answer OK
type_to '^Change Configuration Password$' "config secret"
xdotool key Tab
xdotool type --delay 15 "config secret"
xdotool key Return                             # OK
alert_says "." || fail "no reminder after the password was defined"
answer OK
no_window '^Change Configuration Password$' || fail "the change window stayed"
until_true sr enabled "push button" "Change..." || fail "Change... not enabled after defining the password"
keys_to '^Tessarin Configuration$' Return      # OK of the configuration window
no_window '^Tessarin Configuration$' || fail "Return did not close the configuration window"
until_true eval 'log_text | grep -q "CONFIGURATION PASSWORD CHANGED"' || fail "password change not logged"
until_true eval 'log_text | grep -q "CONFIGURATION CHANGED"' || fail "configuration change not logged"
[ "$(od -An -tx1 -j36 -N4 "$work/TS.CFG" | tr -d ' ')" = 01000000 ] || fail "REQUIRE_PASSWORD not written"
say "password defined, written and logged"

open_configuration
type_to '^Configuration Password$' "not the password"
xdotool key Return
alert_says "Incorrect configuration password" || fail "a wrong password was not refused"
answer OK
until_true eval 'log_text | grep -q "FAILED CONFIGURATION UNLOCK"' || fail "failed unlock not logged"
no_window '^Configuration Password$' || true
open_configuration
type_to '^Configuration Password$' "config secret"
xdotool key Return
window '^Tessarin Configuration$' >/dev/null || fail "the right password did not open the configuration"
keys_to '^Tessarin Configuration$' Escape
no_window '^Tessarin Configuration$' || fail "Esc did not close the configuration window"
say "OK: defined, written and logged, refused and logged, accepted - by keyboard, the box also toggled through AT-SPI"
