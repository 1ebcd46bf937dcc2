#!/usr/bin/env bash
# Under a real window manager (icewm in Xvfb): the main window opens where it
# was left, from the first run on. Starts a portable copy three times (the
# first run passes its welcome and new-file windows), reads the window's
# position each time and what TS.CFG stored, and fails when the window moves.
# Needs: xvfb icewm xdotool x11-utils (apt-get), and a built build/bin/tessarin.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "$root/build/bin/tessarin" "$work/"
touch "$work/portable"
echo False > "$work/SPLASH.INI"
icewm >/dev/null 2>&1 &
sleep 2
positions=()
for run in 1 2 3; do
  cd "$work"; ./tessarin >/dev/null 2>&1 & pid=$!; cd - >/dev/null
  sleep 3
  if [ "$run" = 1 ]; then xdotool key --delay 100 Escape; sleep 1; xdotool key --delay 100 Escape; sleep 1; fi
  win="$(xdotool search --onlyvisible --name '^Tessarin$' | head -1)"
  pos="$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}')"
  positions+=("$pos")
  kill -TERM "$pid"; wait "$pid" || true; pid=""
  stored="$(python3 -c "import struct;print(struct.unpack('<ii', open('$work/TS.CFG','rb').read()[694:702]))")"
  echo "run $run: window inside at $pos; stored (top, left) in twips $stored"
done
if [ "${positions[0]}" != "${positions[1]}" ] || [ "${positions[1]}" != "${positions[2]}" ]; then
  echo "FAIL: the window moved between runs: ${positions[*]}"
  exit 1
fi
echo "OK: the window stays where it was left"
