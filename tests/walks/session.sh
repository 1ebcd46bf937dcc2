#!/usr/bin/env bash
# session.sh COMMAND...: runs COMMAND in a desktop of its own: an X server in
# memory (Xvfb, through xvfb-run), a private D-Bus session bus, the
# accessibility bus and its registry (what screen readers talk to), and the
# icewm window manager with its task bar and tray. Qt's accessibility bridge
# is on. Everything started here ends with COMMAND; its exit status is
# COMMAND's.
set -euo pipefail
walks="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ -z "${TESSARIN_WALK_DESKTOP:-}" ]; then
  missing=()
  for tool in xvfb-run xauth dbus-run-session dbus-send icewm xdotool xwininfo xprop import xclip pdftotext \
              /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  /usr/bin/python3 -c "import pyatspi" 2>/dev/null || missing+=("python3-pyatspi")
  if [ ${#missing[@]} -gt 0 ]; then
    echo "The walks need: ${missing[*]} (scripts/deps.sh --tests installs them)" >&2
    exit 1
  fi
  export TESSARIN_WALK_DESKTOP=1
  # -a picks a free display; the server keeps no TCP port open. Another
  # xvfb-run starting at the same moment elsewhere on the machine may pick
  # the same one: then the server fails, or the desktop finds a display not
  # its own, and it is started again. The marker file tells a desktop that
  # never came up from a walk that failed.
  export TESSARIN_WALK_STARTED="$(mktemp -u)"
  for attempt in 1 2 3; do
    rc=0
    xvfb-run -a -e /dev/stderr -s "-screen 0 1280x1024x24 -nolisten tcp" \
      dbus-run-session -- "$0" "$@" || rc=$?
    if [ -e "$TESSARIN_WALK_STARTED" ] || [ "$rc" = 0 ]; then
      rm -f "$TESSARIN_WALK_STARTED"
      exit "$rc"
    fi
    echo "the desktop did not come up (status $rc); starting it again" >&2
    sleep 1
  done
  exit 1
fi

# Inside: a display and a session bus of our own.
xprop -root >/dev/null 2>&1 || exit 1
home="$(mktemp -d)"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SESSION_MANAGER AT_SPI_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
# icewm now and then finds the fresh display not yet willing to take it; it
# is started again then (three times at most).
wm_starts=0
start_wm() {
  icewm >>"$home/icewm.log" 2>&1 &
  wm=$!
  wm_starts=$((wm_starts + 1))
}
start_wm
finish() {
  kill "$wm" "$launcher" 2>/dev/null || true
  wait "$wm" "$launcher" 2>/dev/null || true
  rm -rf "$home"
}
trap finish EXIT

# Ready when the window manager has claimed the screen and the accessibility
# bus answers (up to 30 seconds on a busy machine).
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
bus_up() {
  dbus-send --session --print-reply --reply-timeout=2000 --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null 2>&1
}
deadline=$((SECONDS + 30))
until wm_up && bus_up; do
  if ! kill -0 "$wm" 2>/dev/null && [ "$wm_starts" -lt 3 ]; then
    start_wm
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    wm_up || { echo "icewm did not take the screen $DISPLAY:" >&2; tail -5 "$home/icewm.log" >&2; }
    bus_up || echo "the accessibility bus does not answer" >&2
    exit 1
  fi
  sleep 0.1
done
: > "$TESSARIN_WALK_STARTED"

rc=0
"$@" || rc=$?
exit "$rc"
