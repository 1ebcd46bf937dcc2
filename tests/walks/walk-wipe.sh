#!/usr/bin/env bash
# TS Wipe on a scratch folder, by keyboard and through a screen reader's view:
# the folder typed as a path, every file selected (Alt+F, Ctrl+A), "Wipe
# Files" pressed through AT-SPI (answered at once, the confirmation box after
# it), Yes; the files are gone, a link is removed without touching the file it
# points to, and the sub-folder and everything outside stay. F1 first opens
# TS Wipe's page of the manual.
source "$(dirname "$0")/walk-common.sh"
scratch="$work/scratch"
mkdir -p "$scratch/sub"
for f in a b c; do head -c $((4096 * ${#f} + 1000)) /dev/urandom > "$scratch/$f.dat"; done
echo "kept" > "$scratch/sub/inner.txt"
echo "outside the folder" > "$work/outside.txt"
ln -s ../outside.txt "$scratch/link.txt"
outside_sum="$(sha256sum < "$work/outside.txt")"

# F1 hands TS Wipe's page of the manual to the desktop's opener (a stand-in
# here that notes what it was given).
mkdir -p "$work/opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/opener/opened"\n' "$work" > "$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
[ -d "$bin/../share/tessarin/help" ] && cp -r "$bin/../share/tessarin/help" "$work/help"
saved_path="$PATH"
export PATH="$work/opener:$PATH"
start_program ts-wipe
export PATH="$saved_path"
window 'Secure File Wipe$' >/dev/null || fail "no TS Wipe window"
keys_to 'Secure File Wipe$' F1
until_true test -s "$work/opener/opened" || fail "F1 opened nothing"
grep -q "ts-wipe.html$" "$work/opener/opened" || fail "F1 opened $(cat "$work/opener/opened"), not TS Wipe's page"
say "F1 opened $(cat "$work/opener/opened")"
wipe() { sr --app "TS Wipe" "$@"; }
wipe set-text text "Network path" "$scratch" || fail "no path field"
wipe press "push button" "Go to path" 1 >/dev/null || fail "the press on Go to path did not answer at once"
wipe_reads() { local t; t="$(wipe read)" || return 1; grep -qE -- "$1" <<<"$t"; }
until_true wipe_reads "list item 'c\.dat'" || fail "the scratch folder's files are not listed"
keys_to 'Secure File Wipe$' alt+f ctrl+a
until_true wipe_reads "label '4/4'" || fail "Ctrl+A did not select the four entries"
wipe press "push button" "Wipe Files" 1 || fail "the press on Wipe Files did not answer at once"
box="$(wipe alert)" || fail "no confirmation before the wipe"
grep -q "NEVER be recovered" <<<"$box" || fail "unexpected box: $box"
wipe answer Yes || fail "Yes did not answer the confirmation"
box="$(wipe --timeout 30 alert)" || fail "no summary after the wipe"
say "summary: $(tr '\n' ' ' <<<"$box")"
grep -q "3/3 File(s) successfuly wiped" <<<"$box" || fail "the summary does not count three files"
grep -q "1 link was removed without wiping" <<<"$box" || fail "the summary does not mention the link"
wipe answer OK || fail "OK did not close the summary"
for f in a b c; do [ ! -e "$scratch/$f.dat" ] || fail "$f.dat is still there"; done
[ ! -L "$scratch/link.txt" ] || fail "the link is still there"
[ "$(sha256sum < "$work/outside.txt")" = "$outside_sum" ] || fail "the file the link pointed to changed"
[ "$(cat "$scratch/sub/inner.txt")" = kept ] || fail "the sub-folder's file changed"
keys_to 'Secure File Wipe$' alt+x
wait_exit "$pid" 10 || fail "Alt+X did not end TS Wipe"
say "OK: the scratch folder's files wiped, the link's file, the sub-folder and the rest untouched"
