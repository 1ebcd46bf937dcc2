#!/usr/bin/env bash
# Under a real window manager: the main window opens where it was left, from
# the first run on. Starts the portable copy three times: the first run
# passes its welcome and new-file windows and moves the window elsewhere; the
# next two must open it there. Prints what TS.CFG stored each time.
source "$(dirname "$0")/walk-common.sh"

# The main window's position once the window manager has placed it: the same
# twice in a row.
position() {
  local win last="" now i
  win="$(window '^Tessarin$')" || return 1
  for i in $(seq 1 50); do
    now="$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}')"
    [ -n "$last" ] && [ "$now" = "$last" ] && { echo "$now"; return 0; }
    last="$now"
    sleep 0.2
  done
  return 1
}

positions=()
for run in 1 2 3; do
  start_tessarin
  if [ "$run" = 1 ]; then pass_first_start; fi
  pos="$(position)" || fail "no main window on run $run"
  if [ "$run" = 1 ]; then
    say "run 1: opened at $pos; moved by the window manager"
    xdotool windowmove "$(window '^Tessarin$')" 140 90
    until_true eval '[ "$(position)" != "$pos" ]' || fail "the window could not be moved"
    pos="$(position)"
  fi
  positions+=("$pos")
  stop "$pid"
  stored="$(python3 -c "import struct;print(struct.unpack('<ii', open('$work/TS.CFG','rb').read()[694:702]))")"
  say "run $run: window inside at $pos; stored (top, left) in twips $stored"
done
if [ "${positions[0]}" != "${positions[1]}" ] || [ "${positions[1]}" != "${positions[2]}" ]; then
  fail "the window moved between runs: ${positions[*]}"
fi
say "OK: the window stays where it was left"
