# Sourced by every walk. Runs the walk again inside a desktop of its own
# (session.sh) when it is not in one yet; then makes a portable copy of the
# built programs in $work (a temporary folder, the splash window off) and
# cleans up at exit: the programs started here end, $work goes.
#
# Where the programs come from: TESSARIN_BIN_DIR (CTest passes the build
# folder's bin), else build/bin of the source tree. A walk that fails prints
# what a screen reader saw of the active window and any message box, the
# program's log and output, and keeps a screenshot in WALK_ARTIFACTS (CTest:
# the build folder's tests/walks), else the current folder.
set -euo pipefail
walks="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${TESSARIN_WALK_DESKTOP:-}" ]; then
  exec "$walks/session.sh" bash "$0" "$@"
fi
bin="${TESSARIN_BIN_DIR:-$walks/../../build/bin}"
bin="$(cd "$bin" && pwd)"
artifacts="$(mkdir -p "${WALK_ARTIFACTS:-$PWD}" && cd "${WALK_ARTIFACTS:-$PWD}" && pwd)"
walk="$(basename "$0" .sh)"
work="$(mktemp -d)"
pid=""
started=()
walk_began=$SECONDS

# Ends a program started here: asked first, then told.
stop() {
  local p=$1 i
  kill -TERM "$p" 2>/dev/null || return 0
  for i in $(seq 1 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
}

walk_finish() {
  local rc=$?
  set +e
  if [ "$rc" -ne 0 ]; then
    echo "---- $walk failed after $((SECONDS - walk_began)) s; what was on the screen:"
    echo "active window: $(xdotool getactivewindow getwindowname 2>/dev/null)"
    for a in Tessarin "TS Wipe"; do
      /usr/bin/python3 "$walks/screen_reader.py" --app "$a" --timeout 2 dump 2>/dev/null | head -150
    done
    import -window root "$artifacts/$walk-failure.png" 2>/dev/null \
      && echo "screenshot: $artifacts/$walk-failure.png"
    if [ -f "$work/TS.LOG" ]; then
      echo "---- TS.LOG (last lines)"
      iconv -f cp1252 -t utf-8 "$work/TS.LOG" 2>/dev/null | tr -d '\r' | tail -15
    fi
    for out in "$work"/*.out; do
      [ -s "$out" ] && { echo "---- $(basename "$out")"; tail -20 "$out"; }
    done
  fi
  for p in "${started[@]}"; do stop "$p"; done
  rm -rf "$work"
  exit "$rc"
}
trap walk_finish EXIT

rm -f "$artifacts/$walk-failure.png"
cp "$bin/tessarin" "$bin/ts-wipe" "$work/"
touch "$work/portable"
echo False > "$work/SPLASH.INI"

fail() { echo "FAIL: $*"; exit 1; }
say() { echo "[$((SECONDS - walk_began))s] $*"; }

# Starts the portable Tessarin (or `start_program ts-wipe`); $pid is its id.
start_program() {
  local program=$1; shift
  (cd "$work" && exec "./$program" "$@" >>"$work/$program.out" 2>&1) &
  pid=$!
  started+=("$pid")
}
start_tessarin() { start_program tessarin "$@"; }

# Waits until the program $1 has ended by itself (up to $2 seconds).
wait_exit() {
  local i
  for i in $(seq 1 $((${2:-10} * 10))); do
    kill -0 "$1" 2>/dev/null || { wait "$1" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  return 1
}

# The id of the first shown window whose title matches the regular expression
# $1, waiting up to $2 seconds (15 by default); status 1 when none came.
window() {
  local w i
  for i in $(seq 1 $((${2:-15} * 10))); do
    w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits until no shown window's title matches $1 (up to $2 seconds).
no_window() {
  local i
  for i in $(seq 1 $((${2:-15} * 10))); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Brings the window titled $1 to the front (the window manager may keep a
# blocking window of it in front instead: then that one gets the keys).
front() {
  local w
  w="$(window "$1")" || fail "no window titled '$1'"
  timeout 5 xdotool windowactivate --sync "$w" >/dev/null 2>&1 \
    || timeout 5 xdotool windowfocus --sync "$w" >/dev/null 2>&1 || true
}

# Types the keys that follow $1 (xdotool key names) into the window titled $1.
keys_to() {
  front "$1"
  shift
  xdotool key --clearmodifiers --delay 60 "$@"
}

# Types the text $2 into the window titled $1.
type_to() {
  front "$1"
  xdotool type --clearmodifiers --delay 15 "$2"
}

# A screen reader's view of Tessarin (`sr --app "TS Wipe" ...` for TS Wipe):
# see screen_reader.py for the commands.
sr() { /usr/bin/python3 "$walks/screen_reader.py" "$@"; }

# Whether what a screen reader reads of the program (`sr read`) matches the
# extended regular expression $1 (reads) or does not (reads_not; false too
# when the program could not be read at all).
reads() { local t; t="$(sr read)" || return 1; grep -qE -- "$1" <<<"$t"; }
reads_not() { local t; t="$(sr read)" || return 1; [ -n "$t" ] && ! grep -qE -- "$1" <<<"$t"; }

# Whether the message box shown says $1 (waits for one as `sr alert` does).
alert_says() { local t; t="$(sr alert)" || return 1; grep -qE -- "$1" <<<"$t"; }

# Answers the message box shown with its button $1 (OK by default) and waits
# until it has gone.
answer() { sr answer "${1:-OK}" || fail "the message box was not answered with ${1:-OK}"; }

# The activity log as text.
log_text() { iconv -f cp1252 -t utf-8 "$work/TS.LOG" 2>/dev/null | tr -d '\r'; }

# Waits until the command "$@" succeeds (up to WAIT_FOR seconds, 10 by
# default), trying every tenth of a second.
until_true() {
  local i
  for i in $(seq 1 $((${WAIT_FOR:-10} * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# What the clipboard holds (empty when nothing).
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Writes $work/Bank.TSP from the entries `$1` (JSON) under the password `$2`
# (none when empty); $sum_before holds its digest as written.
make_bank() {
  echo "$1" > "$work/d.json"
  if [ -n "$2" ]; then
    printf '%s\n' "$2" | "$bin/tessarin-cli" create "$work/Bank.TSP" --from "$work/d.json" --password-stdin
  else
    "$bin/tessarin-cli" create "$work/Bank.TSP" --from "$work/d.json" --no-password
  fi
  sum_before="$(sha256sum "$work/Bank.TSP" | cut -d' ' -f1)"
}

# First start: leaves the welcome and new-file windows with Esc, so the main
# window is there with no file open.
pass_first_start() {
  keys_to '^Welcome to Tessarin!$' Escape
  no_window '^Welcome to Tessarin!$' || fail "Esc did not close the welcome window"
  keys_to '^Create a New Information File$' Escape
  no_window '^Create a New Information File$' || fail "Esc did not close the new-file window"
  window '^Tessarin$' >/dev/null || fail "no main window"
}

# Makes Bank.TSP (see make_bank), starts Tessarin, passes the first start and
# opens the file by keyboard (Ctrl+O, its name, its password when it has one).
open_bank() {
  make_bank "$1" "$2"
  start_tessarin
  pass_first_start
  keys_to '^Tessarin$' ctrl+o
  type_to '^Open Information File$' "$work/Bank.TSP"
  xdotool key Return
  if [ -n "$2" ]; then
    type_to '^Decrypt Information File$' "$2"
    xdotool key Return
    no_window '^Decrypt Information File$' || fail "the password did not open Bank.TSP"
  fi
  WAIT_FOR=15 until_true reads "File Title: Bank" || fail "Bank.TSP is not open"
}
