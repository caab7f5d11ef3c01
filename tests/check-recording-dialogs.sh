#!/usr/bin/env bash
# A recording game that dies while a dialog is open in its real window (under Xvfb, played with real
# keys and a real click): the name box, the Exit Game box or the Save dialog, and the game killed
# (KILL), its X server gone, or a fault (SEGV). The recording ends with the click that opened the
# dialog, the dialog counted as cancelled (cancel-dialogs), and plays again in the script mode to
# status 0 at the screen the window showed. And a second game asked to record into the file that a
# game records into is refused, the first one's recording left whole and playable.
#   check-recording-dialogs.sh GAME
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
cd "$work"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "Xvfb or xdotool is missing: bash scripts/install-deps.sh installs them"; exit 1; }
servers=() # the X servers started here and still running
pid=       # the game running now
cleanup() {
  [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
  for s in "${servers[@]}"; do kill "$s" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# a game that dies inside Qt keeps its objects alive: only a leak report would follow
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
failures=0
fail() {
  printf '%s\n' "$*"
  failures=$((failures + 1))
}

# start_x: an X server of its own; sets display and xserver
start_x() {
  rm -f display
  exec 3>display
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
  xserver=$!
  exec 3>&-
  servers+=("$xserver")
  for _ in $(seq 100); do [[ -s display ]] && break; sleep 0.1; done
  [[ -s display ]] || { echo "Xvfb did not start"; exit 1; }
  display=:$(cat display)
}

# stop_x: the X server that start_x started last goes
stop_x() {
  kill "$xserver"
  wait "$xserver"
  unset 'servers[-1]'
}

x() { DISPLAY=$display xdotool "$@"; }

# window TITLE: the game's window of that title once it shows (at most 30 s), with the keyboard given
# to it as a window manager would
window() {
  local id
  id=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name "^$1\$" | tail -1)
  [[ -n $id ]] || return 1
  x windowfocus --sync "$id"
  echo "$id"
}

# recorded LINE [TENTHS]: waits (at most TENTHS tenths of a second, 30 s by default) until the
# recording holds LINE
recorded() {
  for _ in $(seq "${2:-300}"); do grep -qxF -- "$1" r.script 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# act TITLE LINE XDOTOOL-ARGS...: in the window TITLE, presses keys or clicks (xdotool with $id for
# the window) until the recording holds LINE. A key that comes before the game has made a newly
# shown dialog its active window goes to the screen under it, which takes nothing while a dialog is
# open, so it is pressed again (at most five times) while the window still shows without LINE.
act() {
  local title=$1 line=$2 id
  shift 2
  local try
  for try in 1 2 3 4 5; do
    ((try > 1)) && echo "($title: once more)" >&2
    id=$(window "$title") || return 1
    x "${@//\$id/$id}"
    recorded "$line" 50 && return 0
    # gone without LINE yet: the key was taken, and the game is slow to say so
    [[ -n $(x search --onlyvisible --pid "$pid" --name "^$title\$") ]] || { recorded "$line"; return; }
  done
  return 1
}

# to_dialog DIALOG: plays from the start screen until DIALOG (name, exit or save) is open; prints
# the screen the window shows under it, as the script mode's screens command names it
to_dialog() {
  act "Character Selection" "click cselect.Command2" key --clearmodifiers alt+n || return 1
  act "Character Selection" "click cselect.Create" key --clearmodifiers alt+c || return 1
  act "Character Selection" "click cselect.charname" key --clearmodifiers Return || return 1
  window "Name Your Character" >/dev/null || return 1
  if [[ $1 == name ]]; then
    echo 'cselect "Character Selection" modal=0'
    return 0
  fi
  act "Name Your Character" "input Newbie" key --clearmodifiers Return || return 1 # the name offered
  act "Character Selection" "click cselect.Continue" key --clearmodifiers alt+p || return 1
  if [[ $1 == exit ]]; then
    act Newbie "click Cview.Exit" key --clearmodifiers alt+q || return 1 # Quit Game
    window "Exit Game[?]" >/dev/null || return 1
  else
    # Save has no access key: a click at its middle, in the window's own pixels (517 x 379 unscaled)
    local w h
    eval "$(x getwindowgeometry --shell "$(window Newbie)")"
    w=$WIDTH h=$HEIGHT
    act Newbie "click Cview.SaveChar" mousemove --window '$id' $((188 * w / 517)) $((324 * h / 379)) click 1 || return 1
    window "Save Character" >/dev/null || return 1
  fi
  echo 'Cview "Newbie" modal=0'
}

# what the game said on standard error besides Qt's runtime-folder and offscreen notes
said() { grep -v -e '^QStandardPaths: ' -e '^This plugin does not support' "$1"; }

start_x
shared=$display
for end in KILL X SEGV; do
  for dialog in name exit save; do
    what=" $dialog, $end:"
    if [[ $end == X ]]; then start_x; else display=$shared; fi
    rm -f r.script
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$game" --mute --record r.script 2>err &
    pid=$!
    if ! shown=$(to_dialog $dialog); then
      fail "$what the dialog never opened; the recording: $(cat r.script)"
      kill -KILL $pid
      wait $pid 2>/dev/null
      pid=
      [[ $end == X ]] && stop_x
      continue
    fi
    case $end in
      X) stop_x ;;
      *) kill -"$end" $pid ;;
    esac
    {
      for _ in $(seq 300); do kill -0 $pid || break; sleep 0.1; done
      kill -0 $pid && { fail "$what the game goes on"; kill -KILL $pid; }
      wait $pid
    } 2>/dev/null # (the shell would say how it ended)
    status=$?
    pid=
    case $end in
      KILL) want=137 ;;
      X) want=1 ;;
      SEGV) want=139; grep -q "AddressSanitizer: SEGV" err && want=1 ;; # a sanitizer reports it and exits
    esac
    [[ $status == "$want" ]] || fail "$what status $status (want $want): $(cat err)"
    # the click that opened the dialog, and before it (and the player's pause before it) the dialog cancelled
    [[ $(grep -v '^wait ' r.script | tail -n 2 | head -1) == cancel-dialogs && $(tail -n 1 r.script) == click\ * ]] ||
      fail "$what the recording does not end with the dialog cancelled: $(cat r.script)"
    { cat r.script; echo screens; } >replayed.script
    played=$(QT_QPA_PLATFORM=offscreen "$game" --script replayed.script 2>replay-err)
    status=$?
    [[ $status == 0 && $played == "$shown" ]] ||
      fail "$what played again: status $status, screens $played (want $shown): $(cat replay-err)$(printf '\n')$(cat r.script)"
  done
done

# two games, one file: the second is refused at once, and the first goes on recording into it
display=$shared
rm -f r.script
DISPLAY=$display QT_QPA_PLATFORM=xcb "$game" --mute --record r.script 2>err &
pid=$!
if to_dialog name >/dev/null; then
  before=$(cat r.script)
  DISPLAY=$display QT_QPA_PLATFORM=xcb timeout 60 "$game" --mute --record r.script >second-out 2>second-err
  status=$?
  [[ $status == 2 && -z $(cat second-out) &&
    $(said second-err) == "duskwander: cannot write r.script: another game is recording into it" ]] ||
    fail "two games: the second's status $status, it said: $(cat second-out second-err)"
  [[ $(cat r.script) == "$before" ]] || fail "two games: the first's recording changed: $(cat r.script)"
  act "Name Your Character" "input Newbie" key --clearmodifiers Return || fail "two games: the first took no name"
  kill -KILL $pid
  wait $pid 2>/dev/null
  pid=
  { cat r.script; echo show cselect.Continue; } >replayed.script
  played=$(QT_QPA_PLATFORM=offscreen "$game" --script replayed.script 2>replay-err)
  status=$?
  [[ $status == 0 && $played == 'cselect.Continue caption="&Play Newbie the Warrior" visible=1 enabled=1' ]] ||
    fail "two games: the first's recording played: status $status, $played $(cat replay-err)"
else
  fail "two games: the name box never opened"
fi

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "a recording cut at an open dialog plays again: all passed"
