#!/usr/bin/env bash
# A locked window as another program on the desktop meets it: pressing "Copy
# All Entries", "Copy Current Entry" and "Clear List" through AT-SPI answers
# at once and does nothing (the clipboard keeps what was on it, the log has no
# copy line, the list is not cleared); every menu item reads as disabled, and
# Esc on the unlock window leaves the menus off. Unlocked, the same press
# copies the entry.
source "$(dirname "$0")/walk-common.sh"
password="harbour-pass-42"
open_bank '{"entries":[{"Entry Title":"Bank","User Name":"ann.walker","Password":"s3cret pw","Entry Notes":"pin 4711"}]}' "$password"

# Menu items a screen reader reads as enabled, but those a locked window keeps.
enabled_items() {
  local t
  t="$(sr items)" || return 1
  grep " enabled$" <<<"$t" | grep -v "Lock Window\|Unlock Window\|Restore Tessarin\|Exit" || true
}
is_clipboard() { [ "$(clipboard)" = "$1" ]; }

printf 'text of another program' | xclip -selection clipboard >/dev/null 2>&1
until_true is_clipboard "text of another program" || fail "xclip could not set the clipboard"
keys_to '^Tessarin$' ctrl+l
until_true reads_not "ann\.walker" || fail "Ctrl+L did not lock the window"
for item in "Copy All Entries" "Copy Current Entry" "Clear List"; do
  sr enabled "menu item" "$item" && fail "the locked window's '$item' reads as enabled"
  sr press "menu item" "$item" 1 || fail "the press on '$item' did not answer at once"
done
# Something the window surely handles after those presses: when the unlock
# window has come and gone, the presses have been dealt with.
keys_to '^Tessarin$' ctrl+l
keys_to '^Unlock Window$' Escape
no_window '^Unlock Window$' || fail "Esc did not close the unlock window"
is_clipboard "text of another program" || fail "the clipboard changed: $(clipboard | head -c 60)"
if log_text | grep -q "COPIED"; then fail "the log has a copy line"; fi
say "locked: the AT-SPI presses did nothing; the clipboard still reads: $(clipboard)"
left="$(enabled_items)"
[ -z "$left" ] || fail "items read as enabled while locked (also after Esc on the unlock window): $left"
keys_to '^Tessarin$' alt+o
sr --timeout 2 wait "menu item" "Configuration..." && fail "Alt+O opened the Options menu of a locked window"
say "every menu item reads as disabled; Esc on the unlock window leaves it locked"

# Unlocked again, the list is whole: nothing was cleared meanwhile.
keys_to '^Tessarin$' Escape
keys_to '^Tessarin$' ctrl+l
type_to '^Unlock Window$' "$password"
xdotool key Return
until_true reads "list item 'Bank" || fail "the unlocked list is not whole"
sr press "menu item" "Copy Current Entry" 1 || fail "the press on Copy Current Entry did not answer at once"
until_true eval 'clipboard | grep -q "ann.walker"' || fail "after the unlock Copy Current Entry does not copy the entry"
say "unlocked: the commands work again"
stop "$pid"
[ "$(sha256sum "$work/Bank.TSP" | cut -d' ' -f1)" = "$sum_before" ] || fail "the file changed"
say "OK: a locked window's menu items do nothing when pressed through AT-SPI"
