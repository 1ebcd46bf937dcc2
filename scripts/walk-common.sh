# Sourced by the walk scripts: runs the calling script again inside Xvfb with
# a session bus and AT-SPI (the GUI tools' session.sh) when there is no
# display yet; then makes a portable copy of the built program in $work with
# the splash window off, removed again at exit together with the program
# started by start_tessarin (its process id in $pid).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tools=/work/shared/tools/gui
[ -d "$tools" ] || tools="$root/../shared/tools/gui"
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$tools/session.sh" "$0" "$@"
fi
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "$root/build/bin/tessarin" "$work/"
touch "$work/portable"
echo False > "$work/SPLASH.INI"

start_tessarin() {
  cd "$work"; ./tessarin >/dev/null 2>&1 & pid=$!; cd - >/dev/null
}

fail() { echo "FAIL: $*"; exit 1; }
key() { xdotool key --delay 150 "$@"; sleep 1; }

# Writes $work/Bank.TSP from the entries `$1` (JSON) under the password `$2`,
# starts icewm and Tessarin, leaves the first-run windows and opens the file
# with its password. $sum_before holds the file's digest as written.
open_bank() {
  echo "$1" > "$work/d.json"
  printf '%s\n' "$2" | "$root/build/bin/tessarin-cli" create "$work/Bank.TSP" --from "$work/d.json" --password-stdin
  sum_before="$(sha256sum "$work/Bank.TSP" | cut -d' ' -f1)"
  icewm >/dev/null 2>&1 &
  sleep 2
  start_tessarin
  sleep 3
  key Escape; key Escape
  key ctrl+o; sleep 1
  xdotool type --delay 20 "$work/Bank.TSP"; key Return; sleep 1
  xdotool type --delay 20 "$2"; key Return; sleep 2
}
