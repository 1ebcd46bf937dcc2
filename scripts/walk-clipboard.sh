#!/usr/bin/env bash
# The clipboard as the desktop sees it (Xvfb, a screen reader's view through
# AT-SPI, xclip): a password copied from its copy panel is on the clipboard
# with the password-manager hint; Clear Clipboard empties it; a text the
# person copies afterwards is left alone by the next clear.
# Needs: xvfb icewm xdotool x11-utils xclip python3-pyatspi at-spi2-core dbus-x11
# (apt-get) and a built build/bin/tessarin and build/bin/tessarin-cli.
set -euo pipefail
source "$(dirname "$0")/walk-common.sh"
echo '{"entries":[{"Entry Title":"Bank","Password":"s3cret pw"}]}' > "$work/d.json"
"$root/build/bin/tessarin-cli" create "$work/Bank.TSP" --from "$work/d.json" --no-password
icewm >/dev/null 2>&1 &
sleep 2
start_tessarin
sleep 3
# First run: leave the welcome and new-file windows, open the file.
xdotool key --delay 150 Escape; sleep 1; xdotool key --delay 150 Escape; sleep 1
xdotool key --delay 150 ctrl+o; sleep 2
xdotool type --delay 20 "$work/Bank.TSP"; xdotool key Return; sleep 3
fail() { echo "FAIL: $*"; exit 1; }
press() { /usr/bin/python3 -c "
import sys, time; sys.path.insert(0, '$tools')
import a11y
for attempt in range(5):
    try:
        a11y.press(a11y.find(a11y.app('Tessarin'), role='push button', name='$1'))
        break
    except Exception:
        time.sleep(1)
else:
    sys.exit('cannot press $1')"; sleep 1; }
menu() { xdotool key --delay 150 "$1"; sleep 1; }

press "Copy password"
[ "$(xclip -o -selection clipboard)" = "s3cret pw" ] || fail "the password is not on the clipboard"
xclip -o -selection clipboard -t TARGETS | grep -q x-kde-passwordManagerHint || fail "no password-manager hint"
echo "copied: $(xclip -o -selection clipboard); targets: $(xclip -o -selection clipboard -t TARGETS | tr '\n' ' ')"
menu Delete   # Clear Clipboard
[ -z "$(xclip -o -selection clipboard 2>/dev/null || true)" ] || fail "Clear Clipboard left the password"
echo "cleared"
import -window root /tmp/clipwalk.png; press "Copy password"
printf 'my own text' | xclip -selection clipboard; sleep 1
menu Delete
[ "$(xclip -o -selection clipboard)" = "my own text" ] || fail "Clear Clipboard removed the person's own text"
echo "OK: copy, hint, clear, and the person's own text left alone"
