#!/usr/bin/env bash
# Print All Entries into a PDF file, as a screen reader's user does it: the
# system print dialog's output file set and Print pressed through AT-SPI, the
# password hidden in the Hide Entry Fields window (its first choice); the PDF
# read back with pdftotext. A second Ctrl+P offers the same file.
source "$(dirname "$0")/walk-common.sh"
open_bank '{"entries":[{"Entry Title":"Bank","User Name":"ann.walker","Password":"s3cret pw","Entry Notes":"pin 4711"}]}' ""

keys_to '^Tessarin$' ctrl+p
window '^Print$' >/dev/null || fail "Ctrl+P opened no print dialog"
sr set-text text "Output file:" "$work/entries.pdf" || fail "the print dialog has no output file"
sr press "push button" Print 1 || fail "the press on Print did not answer at once"
keys_to '^Hide Entry Fields$' Return
until_true eval 'log_text | grep -q "ALL ENTRIES PRINTED"' || fail "the print is not logged"
text="$(pdftotext -layout "$work/entries.pdf" -)" || fail "pdftotext cannot read the PDF"
for expected in "Entry Title: +Bank" "User Name: +ann\.walker" "Password: +<\?+>" "pin 4711" "Total Entries: 1"; do
  grep -qE -- "$expected" <<<"$text" || fail "the PDF lacks '$expected'; it reads:
$text"
done
if grep -q "s3cret" <<<"$text"; then fail "the hidden password is in the PDF"; fi
[ "$(stat -c %a "$work/entries.pdf")" = 600 ] || fail "the PDF is not owner-only"

# The next print of the run offers the same file, not the dialog's default.
keys_to '^Tessarin$' ctrl+p
window '^Print$' >/dev/null || fail "Ctrl+P opened no print dialog the second time"
offered="$(sr text text "Output file:")" || fail "the second print dialog has no output file"
[ "$offered" = "$work/entries.pdf" ] || fail "the second print dialog offers '$offered', not $work/entries.pdf"
keys_to '^Print$' Escape
no_window '^Print$' || fail "Escape left the print dialog open"
say "OK: printed to PDF; pdftotext reads the entry, the notes and the hidden password; the next print offers the same file"
