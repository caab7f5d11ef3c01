#!/usr/bin/env bash
# A recording game ended from outside, as the real program runs (Qt's offscreen platform): TERM, INT
# and HUP are taken by the game, which closes and then ends by that signal (status 128 + N) with the
# recording whole; SIGPIPE is ignored; a recording that cannot be written (/dev/full) is said once
# and the game plays on; a FIFO that nothing reads does not hold the game up.
#   check-recording-ends.sh GAME
set -uo pipefail
set -m # a game started in the background keeps INT, as one started from a terminal does
game=$(realpath "$1")
source "$(dirname "$0")/common/signals.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
  printf '%s\n' "$*"
  failures=$((failures + 1))
}
header="# a session of Duskwander, recorded; duskwander --script plays it again"

# what the game said on standard error besides Qt's offscreen and runtime-folder notes
said() { grep -v -e '^QStandardPaths: ' -e '^This plugin does not support' "$1"; }

for signal in TERM INT HUP; do
  rm -f r.script
  "$game" --record r.script 2>err &
  pid=$!
  takes $pid "$signal" "$game" || fail "$signal: the game did not take the signal"
  ignores $pid PIPE || fail "$signal: the game does not ignore SIGPIPE"
  kill -"$signal" $pid
  wait $pid
  status=$?
  want=$((128 + $(kill -l "$signal")))
  [[ $status == "$want" ]] || fail "$signal: status $status (want $want)"
  [[ $(sed -n 1p r.script) == "$header" && $(sed -n 2p r.script) =~ ^seed\ [0-9]+$ && $(wc -l <r.script) == 2 ]] ||
    fail "$signal: the recording is not whole: $(cat r.script)"
  [[ -z $(said err) ]] || fail "$signal: the game said: $(said err)"
done

# a full disk: said once, with the reason, and the game plays on until it is closed
"$game" --record /dev/full 2>err &
pid=$!
takes $pid TERM "$game" || fail "/dev/full: the game did not take TERM"
sleep 2
kill -0 $pid 2>/dev/null || fail "/dev/full: the game ended"
kill -TERM $pid
wait $pid
status=$?
[[ $status == 143 ]] || fail "/dev/full: status $status (want 143)"
[[ $(said err) == "duskwander: the recording /dev/full cannot be written: No space left on device" ]] ||
  fail "/dev/full: the game said: $(said err)"

# a FIFO that nothing reads: the game opens its window all the same (and ends after its first frame)
mkfifo unread.fifo
DUSK_BENCH_FIRST_FRAME=1 timeout 120 "$game" --record unread.fifo >out 2>err
status=$?
[[ $status == 0 && $(cat out) =~ ^first-frame\ [0-9]+$ ]] || fail "FIFO: status $status, printed $(cat out)"
[[ $(said err) == "duskwander: the recording unread.fifo was not written: no program opened it for reading" ]] ||
  fail "FIFO: the game said: $(said err)"

# a FIFO whose reader comes later gets the recording then, and the rest as the game closes
mkfifo read.fifo
"$game" --record read.fifo 2>err &
pid=$!
takes $pid TERM "$game" || fail "FIFO read late: the game did not take TERM"
sleep 1
cat read.fifo >got &
reader=$!
for _ in $(seq 600); do [[ $(wc -l <got) == 2 ]] && break; sleep 0.1; done
kill -TERM $pid
wait $pid
status=$?
for _ in $(seq 50); do kill -0 $reader 2>/dev/null || break; sleep 0.1; done
kill $reader 2>/dev/null # still waiting for the game to open the FIFO: it never did
wait $reader
[[ $status == 143 && $(sed -n 1p got) == "$header" && $(wc -l <got) == 2 ]] || fail "FIFO read late: status $status, read $(cat got)"
[[ -z $(said err) ]] || fail "FIFO read late: the game said: $(said err)"

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "the recording survives every end: all passed"
