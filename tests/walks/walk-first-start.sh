#!/usr/bin/env bash
# A newcomer's first start, by keyboard and through a screen reader's view:
# the welcome window, a new file with a password, the add window (its
# "Notes..." pressed as a screen reader presses it answers at once, then the
# notes typed), the entry in the list, Save (the log holds no minimise or
# restore nobody made), exit; the next start asks for that file's password
# and shows the entry again.
source "$(dirname "$0")/walk-common.sh"
password="river-stone-88"

start_tessarin
keys_to '^Welcome to Tessarin!$' Return
type_to '^Create a New Information File$' "Household"
xdotool key Tab; xdotool type --delay 15 "$password"
xdotool key Tab; xdotool type --delay 15 "$password"
until_true sr enabled "push button" Create || fail "Create stays off with the name and password typed"
xdotool key Return
alert_says "remember your new password" || fail "no reminder of the new password"
answer OK
say "new file made"

type_to '^Add a New Information Entry$' "Bank"
# A screen reader's press on "Notes..." is answered before the notes window
# opens; that window then waits for the person.
sr press "push button" "Notes..." 1 || fail "the press on Notes... did not answer within a second"
type_to '^Entry Notes$' "pin 4711"
sr press "push button" OK >/dev/null
no_window '^Entry Notes$' || fail "OK did not close the notes window"
keys_to '^Add a New Information Entry$' Return
no_window '^Add a New Information Entry$' || fail "Return did not add the entry"
reads "list item 'Bank" || fail "the list does not read Bank"
say "entry added"

keys_to '^Tessarin$' ctrl+s
until_true test -s "$work/Household.TSP" || fail "Save wrote no Household.TSP"
until_true grep -aq "FILE SAVED" "$work/TS.LOG" || fail "the save is not logged"
# Nothing was minimised or restored by the person around the welcome window.
! log_text | grep -qE "WINDOW (MINIMIZED|RESTORED)" || fail "the first start logs a minimise or restore: $(log_text | grep -E 'WINDOW (MINIMIZED|RESTORED)' | tr '\n' ' ')"
keys_to '^Tessarin$' alt+F4
wait_exit "$pid" 10 || fail "Alt+F4 did not end Tessarin"
[ "$(stat -c %a "$work/Household.TSP")" = 600 ] || fail "Household.TSP is not owner-only"
say "saved and ended"

start_tessarin
window '^Decrypt Information File$' >/dev/null || fail "the next start does not ask for the file's password"
reads "label '$work/Household.TSP'" || fail "the password window does not name Household.TSP"
type_to '^Decrypt Information File$' "$password"
xdotool key Return
WAIT_FOR=15 until_true reads "list item 'Bank" || fail "the reopened file does not show Bank"
reads "File Title: Household" || fail "the reopened file's title is not Household"
dump="$(printf '%s\n' "$password" | "$bin/tessarin-cli" dump "$work/Household.TSP")"
grep -q "pin 4711" <<<"$dump" || fail "the notes typed in the notes window are not in the file"
say "OK: welcome, new file, entry with notes, save, exit, and the next start reopens the file"
