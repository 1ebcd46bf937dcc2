#!/usr/bin/env bash
# Nobody is there to answer: a second start hands over to the running copy
# and ends at once, and SIGTERM with unsaved changes ("save on exit" off)
# ends the program within seconds without a box, with the new entry saved.
source "$(dirname "$0")/walk-common.sh"
password="harbour-light-42"

open_bank '{"entries":[{"Entry Title":"Bank"}]}' "$password"
first="$pid"

# A second start in the same program directory ends at once; the first one
# is still there, with its file open.
( cd "$work" && timeout 10 "./tessarin" >/dev/null 2>&1 ); rc=$?
[ "$rc" = 0 ] || fail "the second start did not hand over and end (rc $rc)"
kill -0 "$first" 2>/dev/null || fail "the running copy ended when the second one started"
[ "$(pgrep -c -x tessarin)" = 1 ] || fail "two copies run"
reads "File Title: Bank" || fail "the running copy lost its file"
say "a second start handed over"

# "Automatically Save Files on Exit" off: an Exit would ask about the
# unsaved entry; a signal has nobody to ask.
keys_to '^Tessarin$' alt+o
sr wait "menu item" "Configuration..." >/dev/null || fail "Alt+O did not open the Options menu"
xdotool key c
window '^Tessarin Configuration$' >/dev/null || fail "no configuration window"
sr press "check box" "Automatically Save Files on Exit" 1 || fail "the save-on-exit box did not answer"
keys_to '^Tessarin Configuration$' Return
no_window '^Tessarin Configuration$' || fail "OK did not close the configuration window"

# An unsaved entry, then SIGTERM.
keys_to '^Tessarin$' ctrl+Insert
type_to '^Add a New Information Entry$' "Harbour Office"
keys_to '^Add a New Information Entry$' Return
no_window '^Add a New Information Entry$' || fail "Return did not add the entry"
reads "list item 'Harbour Office" || fail "the list does not read Harbour Office"
kill -TERM "$first"
wait_exit "$first" 5 || fail "SIGTERM with unsaved changes did not end Tessarin within 5 s"
dump="$(printf '%s\n' "$password" | "$bin/tessarin-cli" dump "$work/Bank.TSP")"
grep -q "Harbour Office" <<<"$dump" || fail "the unsaved entry was lost"
say "OK: a second start hands over, and SIGTERM ends Tessarin at once with the entry saved"
