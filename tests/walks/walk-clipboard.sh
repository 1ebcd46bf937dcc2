#!/usr/bin/env bash
# The clipboard as the desktop sees it (xclip beside a screen reader's view):
# a password copied from its copy panel is on the clipboard with the
# password-manager hint; Clear Clipboard (Delete) empties it; a text the
# person copies afterwards is left alone by the next clear.
source "$(dirname "$0")/walk-common.sh"
open_bank '{"entries":[{"Entry Title":"Bank","Password":"s3cret pw"}]}' ""

cleared() { [ "$(log_text | grep -c "CLIPBOARD CLEARED")" = "$1" ]; }
is_clipboard() { [ "$(clipboard)" = "$1" ]; }

sr press "push button" "Copy password" 1 >/dev/null || fail "the copy panel did not answer at once"
until_true is_clipboard "s3cret pw" || fail "the password is not on the clipboard: '$(clipboard)'"
targets="$(xclip -o -selection clipboard -t TARGETS | tr '\n' ' ')"
grep -q x-kde-passwordManagerHint <<<"$targets" || fail "no password-manager hint: $targets"
say "copied; targets: $targets"

keys_to '^Tessarin$' Delete
until_true cleared 1 || fail "Clear Clipboard is not logged"
until_true is_clipboard "" || fail "Clear Clipboard left '$(clipboard)'"
say "cleared"

sr press "push button" "Copy password" 1 >/dev/null
until_true is_clipboard "s3cret pw" || fail "the second copy did not reach the clipboard"
printf 'my own text' | xclip -selection clipboard >/dev/null 2>&1
until_true is_clipboard "my own text" || fail "the person's own copy did not reach the clipboard"
keys_to '^Tessarin$' Delete
until_true cleared 2 || fail "the second Clear Clipboard is not logged"
is_clipboard "my own text" || fail "Clear Clipboard removed the person's own text: '$(clipboard)'"
say "OK: copy, hint, clear, and the person's own text left alone"
