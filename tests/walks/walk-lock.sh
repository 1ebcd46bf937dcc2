#!/usr/bin/env bash
# The window lock and the tray as the desktop sees them (icewm's task bar has
# a tray; a screen reader's view through AT-SPI): a locked window exposes no
# entry value; four wrong passwords and then the right one unlock it with the
# failed-attempts alert; the desktop's screen lock (its D-Bus signal) locks
# it too; minimising puts it into the tray, locked, and a click on the tray
# icon brings it back still locked; five wrong passwords end the program and
# leave the file as it was.
source "$(dirname "$0")/walk-common.sh"
password="harbour-pass-42"
open_bank '{"entries":[{"Entry Title":"Bank","User Name":"ann.walker","Password":"s3cret pw"}]}' "$password"
secrets="Bank|ann\.walker|s3cret"
visible() { xdotool search --onlyvisible --name '^Tessarin$' >/dev/null 2>&1; }

# Types $1 into the unlock window (opened with Ctrl+L on the locked window).
unlock_with() {
  keys_to '^Tessarin$' ctrl+l
  type_to '^Unlock Window$' "$1"
  xdotool key Return
}

reads "ann\.walker" || fail "the open file is not readable before the lock (the check would prove nothing)"
keys_to '^Tessarin$' ctrl+l
until_true reads_not "$secrets" || fail "a locked window exposes entry data"
say "locked: no entry value on the accessibility bus"

for i in 1 2 3 4; do
  unlock_with "wrong-$i-guess"
  alert_says "Invalid Password" || fail "no invalid-password message on try $i"
  answer OK
done
unlock_with "$password"
msg="$(sr alert)" || fail "no alert after the right password"
say "alert: $msg"
grep -q "There have been 4 FAILED unlock" <<<"$msg" || fail "the alert does not give the count"
answer OK
until_true reads "ann\.walker" || fail "the unlocked window does not show the entry again"
say "unlocked after four wrong passwords, with the alert"

dbus-send --session --type=signal /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver.ActiveChanged boolean:true
until_true reads_not "$secrets" || fail "the screen lock did not lock the window"
unlock_with "$password"
until_true reads "ann\.walker" || fail "the window did not unlock after the screen lock"
say "the desktop's screen lock locked the window"

# Minimise (Esc): into the tray, locked.
keys_to '^Tessarin$' Escape
until_true eval '! visible' || fail "the window is still shown after minimising to the tray"
# The tray icon: the program's small window docked in the task bar.
tray_icon() {
  local w
  for w in $(xdotool search --classname tessarin 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" -le 48 ] && [ "$HEIGHT" -le 48 ] && [ "$Y" -gt 900 ]; then echo "$w"; return 0; fi
  done
  return 1
}
until_true tray_icon || fail "no tray icon"
icon="$(tray_icon)"
xdotool mousemove --window "$icon" 4 4 click 1
until_true visible || fail "a click on the tray icon did not bring the window back"
reads_not "$secrets" || fail "the restored window is not locked"
say "minimised into the tray locked; restored from the tray still locked"

for i in 1 2 3 4 5; do
  unlock_with "wrong-$i-guess"
  [ "$i" -lt 5 ] || break
  alert_says "Invalid Password" || fail "no invalid-password message on try $i"
  answer OK
done
alert_says "too many failed unlock attempts" || fail "no message about the fifth wrong password"
answer OK
wait_exit "$pid" 15 || fail "the program still runs after five wrong passwords"
[ "$(sha256sum "$work/Bank.TSP" | cut -d' ' -f1)" = "$sum_before" ] || fail "the file changed"
grep -a -q "5 FAILED ATTEMPTS, PROGRAM TERMINATED" "$work/TS.LOG" || fail "no log line for the lock-out"
say "OK: the lock hides everything, the unlock alert, the screen lock, the tray, and five wrong passwords end the program"
