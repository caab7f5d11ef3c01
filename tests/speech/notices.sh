#!/usr/bin/env bash
# Runs tests/speech/notices_atspi.py with the game in a private X display and session bus, the
# accessibility bus switched on as a desktop does when its screen reader starts.
#   bash tests/speech/notices.sh GAME
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
display=
for n in $(seq 121 180); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
finish() {
  for pid in $(pgrep -f -- "$work/" || true) $xvfb; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
mkdir -m 700 "$work/run"
env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/run" DISPLAY="$display" LANG=C.UTF-8 \
  dbus-run-session -- bash -c '
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
    exec /usr/bin/python3 "$1" "$2"
  ' bash "$here/notices_atspi.py" "$game" 2>&1 | grep -v "^dbus-daemon\|SpiRegistry daemon"
exit "${PIPESTATUS[0]}"
