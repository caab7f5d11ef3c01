#!/usr/bin/env bash
# A recording from a stranger, watched with --replay as whoever receives a bug report would: nothing
# outside the replay's own folder is written or read, the replay ends where the script mode ends on
# the saves and loads the files sent with it allow, its folder goes on every end (TERM, INT, HUP
# too), and what it cannot play is refused before anything plays.
#   check-replay-hostile.sh GAME FIXTURES
set -uo pipefail
set -m # a game started in the background keeps INT, as one started from a terminal does
game=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/common/signals.sh"
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
  printf '%s\n' "$*"
  failures=$((failures + 1))
}
# the replay's temporary folders go here, so that what it leaves behind is seen
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime
mkdir "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
left_behind() { [[ -n $(ls -A "$TMPDIR") ]]; }

# The viewer's own files, outside the folder the recording came in.
mkdir -p home/Documents/Duskwander outside/linked
cp "$fixtures/hero.rpg" home/Documents/Duskwander/hero.rpg
cp "$fixtures/wanderer.rpg" outside/secret.rpg
cp "$fixtures/ringbearer.rpg" outside/linked/ring.rpg
echo "a note of the viewer's" >outside/note.txt
snapshot() { find home outside -exec stat -c '%n %s %Y %F' {} + | sort; md5sum home/Documents/Duskwander/hero.rpg outside/*.* outside/linked/*; }
before=$(snapshot)

# What was sent: the recording, a character it loads, and some things no recording should reach.
mkdir sent
cp "$fixtures/hero.rpg" sent/hero.rpg
ln -s "$work/outside/secret.rpg" sent/evil.rpg
ln -s "$work/outside/note.txt" sent/note.png
ln -s "$work/outside/linked" sent/linked
ln -s hero.rpg sent/alias.rpg
mkfifo sent/pipe.png sent/pipe.rpg
mkdir sent/folder.rpg
ln -s nowhere.rpg sent/dangling.rpg
cp "$fixtures/hero.rpg" sent/protected.rpg
chmod 444 sent/protected.rpg
truncate -s 2G sent/huge.rpg

# plays SCRIPT (a file in sent/) both ways: the same output and status, and nothing left behind; the
# script mode plays in a copy of sent/, whose files it writes where its lines say
both() {
  local script=$1 what=$2
  rm -rf copy
  cp -a --sparse=always sent copy
  (cd copy && timeout 120 "$game" --script "$script" >../script.out 2>../script.err)
  local script_status=$?
  timeout 120 "$game" --replay "sent/$script" --speed 20 --mute >replay.out 2>replay.err
  local replay_status=$?
  [[ $replay_status == "$script_status" ]] || fail "$what: the replay ended with $replay_status, the script mode with $script_status ($(cat replay.err))"
  cmp -s script.out replay.out || fail "$what: the replay printed otherwise: $(diff script.out replay.out)"
  cmp -s script.err replay.err || fail "$what: the replay said otherwise: $(diff script.err replay.err)"
  left_behind && fail "$what: the replay left $(ls -A "$TMPDIR") behind"
  rm -rf "${TMPDIR:?}"/*
}

# Saves and loads beside the recording: a folder, a protected file, a link to nothing, a FIFO, a
# file far too large, a link within the folder: each ends as in the script mode.
cat >sent/saves.script <<'SCRIPT'
seed 5
file hero.rpg
click cselect.Command1
get pname plvl
file folder.rpg
answer ok
click Cview.SaveChar
file protected.rpg
answer ok
click Cview.SaveChar
file dangling.rpg
answer ok
click Cview.SaveChar
file pipe.rpg
answer ok
click Cview.SaveChar
file pipe.rpg
answer ok
click Cview.LoadChar
file huge.rpg
answer ok
click Cview.LoadChar
file alias.rpg
click Cview.LoadChar
get pname plvl
file huge.rpg
click Cview.SaveChar
file huge.rpg
click Cview.LoadChar
get pname plvl
dialogs
SCRIPT
both saves.script "saves and loads beside the recording"
grep -q "it is a pipe, not a file" replay.out || fail "saves: the FIFO was not met as one: $(cat replay.out)"
grep -q "far too large" replay.out || fail "saves: the large file was not met as one: $(cat replay.out)"
[[ $(stat -c %s sent/huge.rpg) == 2147483648 ]] || fail "saves: the large file beside the recording changed"

# Files outside the recording's folder are never read: by an absolute path, through "..", by a link
# out of the folder, in a linked folder. Each is missing, and the character stays as it was.
cat >attack.script <<SCRIPT
seed 5
file hero.rpg
click cselect.Command1
file $work/outside/secret.rpg
answer ok
click Cview.LoadChar
file ../outside/secret.rpg
answer ok
click Cview.LoadChar
file evil.rpg
answer ok
click Cview.LoadChar
file linked/ring.rpg
answer ok
click Cview.LoadChar
get pname
dialogs
SCRIPT
cp attack.script sent/reads.script
timeout 120 "$game" --replay sent/reads.script --speed 20 --mute >replay.out 2>replay.err
status=$?
[[ $status == 0 ]] || fail "reads: status $status ($(cat replay.err))"
[[ $(grep -c "No such file or directory" replay.out) == 4 ]] || fail "reads: a file outside was found: $(cat replay.out)"
grep -q '^pname="Hero"$' replay.out || fail "reads: the character changed: $(grep pname replay.out)"
left_behind && fail "reads: the replay left $(ls -A "$TMPDIR") behind"
rm -rf "${TMPDIR:?}"/*

# Pictures are written only into the replay's folder: never over the viewer's save, through a link
# or into a FIFO (which would hold the replay up for good).
cat >sent/writes.script <<SCRIPT
sheet $work/home/Documents/Duskwander/hero.rpg
snap cselect ../outside/note.txt
render safehaven 10x10 note.png
snap cselect pipe.png
render safehaven 10x10 $work/outside/new.png
echo written
SCRIPT
timeout 120 "$game" --replay sent/writes.script --speed 20 --mute >replay.out 2>replay.err
status=$?
[[ $status == 0 && $(cat replay.out) == written ]] || fail "writes: status $status, printed $(cat replay.out) ($(cat replay.err))"
left_behind && fail "writes: the replay left $(ls -A "$TMPDIR") behind"
[[ $(snapshot) == "$before" ]] || fail "a replay changed the viewer's files: $(diff <(echo "$before") <(snapshot))"
# the script mode writes where its lines say, as a shell script would, but never into a FIFO
printf 'snap cselect sent/pipe.png\n' >fifo.script
timeout 60 "$game" --script fifo.script >out 2>err
status=$?
[[ $status == 1 && $(cat err) == "line 1: cannot write sent/pipe.png: it is a pipe, not a file" ]] ||
  fail "script mode, a picture into a FIFO: status $status, said $(cat err)"

# Lines it cannot play are refused before anything plays: an extreme wait; control characters in a
# line are said escaped, never raw.
expect_refused() {
  local what=$1 want=$2
  timeout 60 "$game" --replay sent/refused.script --speed 20 --mute >out 2>err
  local status=$?
  [[ $status == 1 && ! -s out && $(cat err) == "$want" ]] || fail "$what: status $status, printed $(cat out), said $(cat err | od -c | head -3)"
  left_behind && fail "$what: the replay left $(ls -A "$TMPDIR") behind"
}
printf 'echo never\nwait 9223372036854775807\n' >sent/refused.script
expect_refused "the longest wait" "line 2: wait takes at most a day, 86400000 milliseconds"
printf 'wait 86400001\n' >sent/refused.script
expect_refused "a wait past a day" "line 1: wait takes at most a day, 86400000 milliseconds"
printf 'echo never\n\033]2;owned\007\033[2J\n' >sent/refused.script
expect_refused "a terminal's controls" 'line 2: unknown command \x1b]2;owned\x07\x1b[2J'
printf 'echo \033[2Jcleared\n' >sent/refused.script
timeout 60 "$game" --replay sent/refused.script --speed 20 --mute >out 2>err
[[ $(cat out) == '\x1b[2Jcleared' ]] || fail "echo printed raw controls: $(od -c out | head -2)"

# TERM, INT and HUP end a replay as the close button does: its folder goes, and it ends by the signal.
printf 'seed 1\nwait 86400000\nclick cselect.Command2\n' >sent/long.script
for signal in TERM INT HUP; do
  "$game" --replay sent/long.script --mute >out 2>err &
  pid=$!
  takes $pid "$signal" "$game" || fail "$signal: the replay did not take the signal"
  for _ in $(seq 100); do [[ -n $(ls -A "$TMPDIR") ]] && break; sleep 0.1; done
  kill -"$signal" $pid
  wait $pid
  status=$?
  want=$((128 + $(kill -l "$signal")))
  [[ $status == "$want" ]] || fail "$signal: status $status (want $want): $(cat err)"
  left_behind && fail "$signal: the replay left $(ls -A "$TMPDIR") behind"
  rm -rf "${TMPDIR:?}"/*
done

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "a stranger's recording stays in its folder: passed"
