#!/usr/bin/env bash
# Runs tests/speech/notices_atspi.py with the game in a private X display and session bus, the
# accessibility bus switched on as a desktop does when its screen reader starts.
#   bash tests/speech/notices.sh GAME
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# Xvfb takes the first free display and writes its number once it is ready
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 3>"$work/display" &
xvfb=$!
finish() {
  for pid in $(pgrep -f -- "$work/" || true) $xvfb; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT
for _ in $(seq 100); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")
[[ $display =~ ^:[0-9]+$ ]] || { echo "notices: Xvfb did not start"; exit 1; }
mkdir -m 700 "$work/run"
env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/run" DISPLAY="$display" LANG=C.UTF-8 \
  dbus-run-session -- bash -c '
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
    exec /usr/bin/python3 "$1" "$2"
  ' bash "$here/notices_atspi.py" "$game" 2>&1 | grep -v "^dbus-daemon\|SpiRegistry daemon"
exit "${PIPESTATUS[0]}"
