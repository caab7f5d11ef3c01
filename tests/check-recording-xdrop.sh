#!/usr/bin/env bash
# A recording game whose X server goes (killed, as with xkill or a crash of the server): the game
# ends with status 1, as Qt ends it, and the recording is whole.
#   check-recording-xdrop.sh GAME
set -uo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/common/signals.sh"
work=$(mktemp -d)
cd "$work"
xvfb=
trap '[[ -n $xvfb ]] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
command -v Xvfb >/dev/null || { echo "Xvfb is missing: bash scripts/install-deps.sh installs it"; exit 1; }
exec 3>display
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [[ -s display ]] && break; sleep 0.1; done
[[ -s display ]] || { echo "Xvfb did not start"; exit 1; }
# the program ends inside Qt, with its objects alive: only a leak report would follow
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
DISPLAY=:$(cat display) QT_QPA_PLATFORM=xcb "$game" --record r.script 2>err &
pid=$!
takes $pid TERM "$game" # the game is up
sleep 2 # its window is on show
kill $xvfb
for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  echo "the game goes on without its X server"
  kill -KILL $pid
  exit 1
fi
wait $pid
status=$?
failures=0
[[ $status == 1 ]] || { echo "status $status (want 1)"; failures=1; }
[[ $(sed -n 1p r.script) == "# a session of Duskwander, recorded; duskwander --script plays it again" &&
  $(sed -n 2p r.script) =~ ^seed\ [0-9]+$ && $(wc -l <r.script) == 2 ]] || { echo "the recording is not whole: $(cat r.script)"; failures=1; }
grep -q "The X11 connection broke" err || { echo "the game did not say why it ended: $(cat err)"; failures=1; }
! grep -q -e "ERROR: AddressSanitizer" -e "runtime error" err || { echo "the game failed on its way out: $(cat err)"; failures=1; }
((failures == 0)) && echo "the game ends with its X server, the recording whole: passed"
exit $failures
