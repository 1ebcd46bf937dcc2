#!/usr/bin/env bash
# The window lock and the tray as the desktop sees them (Xvfb + icewm, whose
# task bar has a tray, and a screen reader's view through AT-SPI): a locked
# window exposes no entry value; four wrong passwords and then the right one
# unlock it with the failed-attempts alert; minimising puts it into the tray,
# locked, and a click on the tray icon brings it back still locked; five
# wrong passwords end the program and leave the file as it was.
# The desktop's screen lock (its D-Bus signal) locks the window as well.
# Screenshots: /tmp/issue-10-locked.png, -alert.png, -tray.png, -restored.png.
# Needs: xvfb icewm xdotool x11-utils imagemagick python3-pyatspi at-spi2-core
# dbus-x11 (apt-get) and a built build/bin/tessarin and build/bin/tessarin-cli.
set -euo pipefail
source "$(dirname "$0")/walk-common.sh"
shots="${SHOTS:-/tmp/issue-10}"
password="harbour-pass-42"
open_bank '{"entries":[{"Entry Title":"Bank","User Name":"ann.walker","Password":"s3cret pw"}]}' "$password"

py() { /usr/bin/python3 -c "import sys; sys.path.insert(0, '$tools'); import a11y
$1"; }
# Everything a screen reader can read of the main window, one line each.
readable() { py "
app = a11y.app('Tessarin')
for n in a11y.walk(app):
    try:
        print(n.getRoleName(), repr(n.name), repr(n.description))
        if 'text' in n.getRoleName() or n.getRoleName() in ('label', 'list item'):
            print('  text:', a11y.text_of(n))
    except Exception:
        pass"; }
alert_text() { py "
t, lines, _ = a11y.alert(a11y.app('Tessarin'))
print(t, '|', ' / '.join(lines))"; }
visible() { xdotool search --onlyvisible --name '^Tessarin$' >/dev/null 2>&1; }

readable | grep -q "ann.walker" || fail "the open file is not readable before the lock (the check would prove nothing)"
key ctrl+l
import -window root "$shots-locked.png"
if readable | grep -E "Bank|ann\.walker|s3cret"; then fail "a locked window exposes entry data"; fi
echo "locked: no entry value on the accessibility bus"

for i in 1 2 3 4; do
  key ctrl+l
  xdotool type --delay 20 "wrong-$i-guess"; key Return
  alert_text | grep -q "Invalid Password" || fail "no invalid-password message on try $i"
  key Return
done
key ctrl+l
xdotool type --delay 20 "$password"; key Return
msg="$(alert_text)"
echo "alert: $msg"
echo "$msg" | grep -q "There have been 4 FAILED unlock" || fail "no alert with the count"
import -window root "$shots-alert.png"
key Return
readable | grep -q "ann.walker" || fail "the unlocked window does not show the entry again"
echo "unlocked after four wrong passwords, with the alert"

# The desktop locks its screen: the window locks too.
dbus-send --session --type=signal /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver.ActiveChanged boolean:true
sleep 2
if readable | grep -E "Bank|ann\.walker|s3cret"; then fail "the screen lock did not lock the window"; fi
key ctrl+l
xdotool type --delay 20 "$password"; key Return
readable | grep -q "ann.walker" || fail "the window did not unlock after the screen lock"
echo "the desktop's screen lock locked the window"

# Minimise (Esc): into the tray, locked.
key Escape; sleep 1
visible && fail "the window is still shown after minimising to the tray"
import -window root "$shots-tray.png"
# The tray icon: the program's small window docked in the task bar.
icon=""
for w in $(xdotool search --classname tessarin 2>/dev/null); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  if [ "$WIDTH" -le 48 ] && [ "$HEIGHT" -le 48 ] && [ "$Y" -gt 900 ]; then icon="$w"; fi
done
[ -n "$icon" ] || fail "no tray icon"
echo "tray icon: window $icon"
xdotool mousemove --window "$icon" 4 4 click 1; sleep 2
visible || fail "a click on the tray icon did not bring the window back"
import -window root "$shots-restored.png"
if readable | grep -E "Bank|ann\.walker|s3cret"; then fail "the restored window is not locked"; fi
echo "minimised into the tray locked; restored from the tray still locked"

for i in 1 2 3 4 5; do
  key ctrl+l
  xdotool type --delay 20 "wrong-$i-guess"; key Return
  key Return
done
sleep 2
kill -0 "$pid" 2>/dev/null && fail "the program still runs after five wrong passwords"
pid=""
[ "$(sha256sum "$work/Bank.TSP" | cut -d' ' -f1)" = "$sum_before" ] || fail "the file changed"
grep -a -q "5 FAILED ATTEMPTS, PROGRAM TERMINATED" "$work/TS.LOG" || fail "no log line for the lock-out"
echo "OK: lock hides everything, unlock alert, tray lock and restore, five wrong passwords end the program"
