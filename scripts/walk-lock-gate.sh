#!/usr/bin/env bash
# A locked window as another program on the desktop meets it (Xvfb + icewm and
# the accessibility bus): pressing "Copy All Entries", "Copy Current Entry"
# and "Clear List" through AT-SPI does nothing (the clipboard keeps what was
# on it, the activity log has no copy line, the list is not cleared), every
# menu item reads as disabled, and Esc on the unlock window leaves the menus
# off. Screenshots: /tmp/lock-gate-locked.png, /tmp/lock-gate-esc.png.
# Needs: xvfb icewm xdotool x11-utils imagemagick python3-pyatspi at-spi2-core
# dbus-x11 xclip (apt-get) and a built build/bin/tessarin and tessarin-cli.
set -euo pipefail
source "$(dirname "$0")/walk-common.sh"
shots="${SHOTS:-/tmp/lock-gate}"
password="harbour-pass-42"
open_bank '{"entries":[{"Entry Title":"Bank","User Name":"ann.walker","Password":"s3cret pw","Entry Notes":"pin 4711"}]}' "$password"

py() { /usr/bin/python3 -c "import sys, pyatspi; sys.path.insert(0, '$tools'); import a11y
$1"; }
# Presses a menu item through the accessibility bus, as another program can,
# and says whether a screen reader reads it as enabled.
press_item() { py "
app = a11y.app('Tessarin')
item = a11y.find(app, role='menu item', name='$1', showing=False)
print('$1', 'enabled' if item.getState().contains(pyatspi.STATE_ENABLED) else 'disabled')
a11y.press(item)"; }
item_states() { py "
app = a11y.app('Tessarin')
for n in a11y.walk(app):
    try:
        if n.getRoleName() in ('menu item', 'menu') and n.name:
            print(n.getRoleName(), repr(n.name), 'enabled' if n.getState().contains(pyatspi.STATE_ENABLED) else 'disabled')
    except Exception:
        pass"; }

printf 'text of another program' | xclip -selection clipboard
key ctrl+l
import -window root "$shots-locked.png"
for item in "Copy All Entries" "Copy Current Entry" "Clear List"; do
  press_item "$item" | tee -a "$work/pressed.txt"
  sleep 1
done
grep -q "enabled" "$work/pressed.txt" && fail "a locked window's item reads as enabled"
[ "$(xclip -o -selection clipboard)" = "text of another program" ] || fail "the clipboard changed: $(xclip -o -selection clipboard | head -c 60)"
if [ -f "$work/TS.LOG" ] && grep -q "ALL ENTRIES COPIED" "$work/TS.LOG"; then fail "the log has a copy line"; fi
echo "locked: the AT-SPI presses did nothing; the clipboard still reads: $(xclip -o -selection clipboard)"
enabled_items="$(item_states | grep -v "Lock Window\|Unlock Window\|Restore Tessarin\|Exit Tessarin" | grep -c " enabled$" || true)"
[ "$enabled_items" = "0" ] || { item_states | grep " enabled$"; fail "$enabled_items items read as enabled while locked"; }
echo "locked: every menu item reads as disabled"

# Esc on the unlock window: the window stays locked and its menus stay off.
key ctrl+l
key Escape
import -window root "$shots-esc.png"
enabled_items="$(item_states | grep -v "Lock Window\|Unlock Window\|Restore Tessarin\|Exit Tessarin" | grep -c " enabled$" || true)"
[ "$enabled_items" = "0" ] || { item_states | grep " enabled$"; fail "Esc on the unlock window gave back $enabled_items items"; }
key alt+o
if py "
app = a11y.app('Tessarin')
a11y.find(app, role='menu item', name='Configuration...', timeout=2)" 2>/dev/null; then fail "Alt+O opened the Options menu of a locked window"; fi
echo "Esc on the unlock window: still locked, every menu off"

# Unlocked again, the list is whole: nothing was cleared meanwhile.
key Escape
key ctrl+l
xdotool type --delay 20 "$password"; key Return; sleep 1
press_item "Copy Current Entry" >/dev/null
sleep 1
xclip -o -selection clipboard | grep -q "ann.walker" || fail "after the unlock Copy Current Entry does not copy the entry"
echo "unlocked: the commands work again"
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
[ "$(sha256sum "$work/Bank.TSP" | cut -d' ' -f1)" = "$sum_before" ] || fail "the file changed"
echo "walk passed"
