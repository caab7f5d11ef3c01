#!/usr/bin/env bash
# The command line, one case a line: what each option prints and its exit status, every mistake
# refused with status 2 and the hint to --help, --version the same as the start screen, and
# --scale drawing the screens that much larger, on top of the desktop's own scaling and never
# larger than the display (real windows on a virtual display: Xvfb and xwininfo).
#   check-commandline.sh GAME VERSION
set -uo pipefail
game=$(realpath "$1")
version=$2
work=$(mktemp -d)
display_pid=
trap '[[ -n $display_pid ]] && kill "$display_pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
failures=0
hint="Try 'duskwander --help' for more information."

# expect STATUS STDOUT STDERR -- ARGS...: the exact status, standard output and standard error
expect() {
  local status=$1 want_out=$2 want_err=$3
  shift 4
  local out err rc
  out=$("$game" "$@" 2>"$work/err")
  rc=$?
  err=$(cat "$work/err")
  if [[ $rc != "$status" || $out != "$want_out" || $err != "$want_err" ]]; then
    printf 'duskwander %s\n  status %s (want %s)\n  stdout: %s\n  stderr: %s\n' "$*" "$rc" "$status" "$out" "$err"
    failures=$((failures + 1))
  fi
}

# refused ARGS... WHY: status 2, nothing on standard output, WHY and the hint on standard error
refused() {
  local why=${*: -1}
  expect 2 "" "duskwander: $why
$hint" -- "${@:1:$#-1}"
}

help=$("$game" --help)
# every option one a line, as the manual page (docs/duskwander.6.in) lists them
expect 0 "Usage: duskwander [OPTION]...
Play Duskwander, a fantasy role-playing game.

  --scale FACTOR  draw every screen FACTOR times larger, from 1 to 4 (such as 1.5 or 2)
  --mute          play without any sound
  --no-music      play the sound effects without the music
  --record FILE   play, and write the session to FILE as a script
  --script FILE   play the commands in FILE headless (- reads standard input)
  --replay FILE   watch the recording or script FILE played in the window
  --speed FACTOR  play a replay FACTOR times as fast, from 0.25 to 20 (such as 0.5 or 4)
  -h, --help      show this help and end
  --version       show the version and end" "" -- --help
expect 0 "$help" "" -- -h
expect 0 "Duskwander $version" "" -- --version
expect 0 "$help" "" -- --help --no-such-option # read from left to right: help ends it first
refused --no-such-option "unknown option '--no-such-option'"
refused -x "unknown option '-x'"
refused --no-such-option --help "unknown option '--no-such-option'"
refused --no-such-option=1 "unknown option '--no-such-option'"
refused game.rpg "unexpected argument 'game.rpg'"
refused -quiet "unknown option '-quiet'"
refused --h "unknown option '--h'"
refused --help-all "unknown option '--help-all'"
refused -- game.rpg "unexpected argument 'game.rpg'" # -- ends the options
refused --mute=yes "option '--mute' takes no value"
refused --help=1 "option '--help' takes no value"
refused --version=2 "option '--version' takes no value"
refused --script "option '--script' needs a FILE"
refused --record= "option '--record' needs a FILE"
refused --scale "option '--scale' needs a FACTOR"
refused --script "" "option '--script' needs a FILE"
# a value is checked where it stands, before a --help after it
refused --scale x --help "--scale takes a factor from 1 to 4, such as 1.5 or 2, not 'x'"
expect 0 "$help" "" -- --scale 2 --help
for factor in 0 0.5 -2 4.01 10 abc 2x nan inf 1e400 ""; do
  if [[ -z $factor ]]; then
    refused --scale= "option '--scale' needs a FACTOR"
  else
    refused --scale "$factor" "--scale takes a factor from 1 to 4, such as 1.5 or 2, not '$factor'"
  fi
done
refused --script a.script --record b.script "--script and --record cannot be used together"
refused --record b.script --script a.script "--script and --record cannot be used together"
refused --replay a.script --script b.script "--replay and --script cannot be used together"
refused --record b.script --replay a.script "--replay and --record cannot be used together"
refused --replay "option '--replay' needs a FILE"
refused --replay a.script --speed "option '--speed' needs a FACTOR"
refused --speed 2 "--speed is for --replay only"
for factor in 0 0.2 -1 20.5 100 fast nan inf ""; do
  if [[ -z $factor ]]; then
    refused --replay a.script --speed= "option '--speed' needs a FACTOR"
  else
    refused --replay a.script --speed "$factor" "--speed takes a factor from 0.25 to 20, such as 0.5 or 4, not '$factor'"
  fi
done

# --help names every option, one a line
for option in --scale --mute --no-music --record --script --replay --speed --help --version; do
  if [[ $(grep -c -- "^  .*$option\b" <<<"$help") != 1 ]]; then
    echo "--help does not name $option on a line of its own"
    failures=$((failures + 1))
  fi
done

# The start screen shows the version --version prints; --scale draws it larger, alone or with the
# sound options, and the script mode accepts those too.
printf 'show cselect.version\nsnap cselect start.png\n' >start.script
expect 0 "cselect.version caption=\"v $version\" visible=1 enabled=1" "" -- --script start.script

# A script or recording that cannot be read at all is refused with status 2; a line that cannot be
# read or fails ends it with status 1, named as in the script mode. A replay refuses a line it cannot
# read before anything plays; a line that fails when its turn comes ends it there, after what came
# before.
expect 2 "" "duskwander: cannot read the recording no-such.script: No such file or directory" -- --replay no-such.script
expect 2 "" "duskwander: cannot read the recording $work: Is a directory" -- --replay "$work"
expect 2 "" "duskwander: cannot read the script $work: Is a directory" -- --script "$work"
printf 'echo one\nclick cselect\n' >bad.script
expect 1 "" "line 2: click needs FORM.CONTROL" -- --replay bad.script --speed 20
printf 'echo one\n# a comment\n\nfrobnicate\n' >bad.script
expect 1 "" "line 4: unknown command frobnicate" -- --replay bad.script
expect 1 "one" "line 4: unknown command frobnicate" -- --script bad.script
printf 'echo one\nshow cselect.version\nclick cselect.Create\necho two\n' >bad.script
expect 1 "one
cselect.version caption=\"v $version\" visible=1 enabled=1" "line 3: cselect.Create is not enabled" -- --replay bad.script --speed 20 --mute
# the same lines from standard input, a pipe, /dev/stdin and a FIFO: read whole and played, never
# taken for an empty script
expect 1 "" "line 4: unknown command frobnicate" -- --replay - < <(printf 'echo one\n# a comment\n\nfrobnicate\n')
expect 1 "" "line 4: unknown command frobnicate" -- --replay <(printf 'echo one\n# a comment\n\nfrobnicate\n')
expect 1 "one" "line 2: unknown command frobnicate" -- --script <(printf 'echo one\nfrobnicate\n')
expect 1 "one" "line 2: unknown command frobnicate" -- --script /dev/stdin < <(printf 'echo one\nfrobnicate\n')
expect 0 "one
two" "" -- --script - < <(printf 'echo one\necho two\n')
mkfifo script.fifo
{ sleep 0.5; printf 'echo one\nfrobnicate\n'; } >script.fifo &
expect 1 "one" "line 2: unknown command frobnicate" -- --script script.fifo
wait
{ sleep 0.5; printf 'echo one\n'; } >script.fifo &
expect 0 "one" "" -- --replay script.fifo --speed 20 --mute
wait
printf 'echo one\nclick cselect.Quit\necho never\n' >good.script
expect 0 "one" "" -- --replay good.script --speed=20 --mute

# The width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for case in "517x379" "776x569 --scale 1.5" "1034x758 --scale=2" "1551x1137 --scale 3 --mute" "1034x758 --no-music --scale 2"; do
  read -r want args <<<"$case"
  rm -f start.png
  # shellcheck disable=SC2086
  "$game" $args --script start.script >/dev/null 2>"$work/err"
  got=$(png_size start.png 2>/dev/null)
  if [[ $got != "$want" ]]; then
    echo "duskwander $args: the start screen is ${got:-not drawn}, not $want ($(cat "$work/err"))"
    failures=$((failures + 1))
  fi
done

# The desktop's own scaling (QT_SCALE_FACTOR) is multiplied by --scale, not replaced.
rm -f start.png
QT_SCALE_FACTOR=1.5 "$game" --scale 2 --script start.script >/dev/null 2>"$work/err"
if [[ $(png_size start.png 2>/dev/null) != 1551x1137 ]]; then
  echo "QT_SCALE_FACTOR=1.5 duskwander --scale 2: the start screen is $(png_size start.png 2>/dev/null), not 1551x1137 ($(cat "$work/err"))"
  failures=$((failures + 1))
fi

# A window always fits on the display it opens on. On a virtual display of each size, the start
# screen opens as large as it should, its frame's room (16 x 48 pixels) and all on the display; a
# factor lowered to fit is said on standard error; and a window that the desktop's own scaling makes
# too large for the display is drawn at a lower scale too, and that is said.
# Each case: DISPLAY_SIZE WINDOW_SIZE PLACED LOWERED_TO [VAR=VALUE...] -- ARGS...
#   PLACED: "inside" or "corner"; LOWERED_TO: the factor the note names, "-" for no note, and
#   "desktop:F" where the desktop's own scaling is lowered to F.
window_cases=(
  "1024x768 776x569 inside - -- --scale 1.5"
  "1024x768 977x716 inside 1.89 -- --scale 3"
  "1920x1080 1034x758 inside - -- --scale 2"
  "1920x1080 1406x1031 inside 2.72 -- --scale 4"
  "1920x1080 1334x978 inside 1.29 QT_SCALE_FACTOR=2 -- --scale 1.5"
  "1024x768 884x648 inside desktop:1.71 QT_SCALE_FACTOR=2.5 -- --scale 2"
  "640x480 522x383 inside desktop:1.01 QT_SCALE_FACTOR=2 --"
  "640x480 517x379 inside - --"
)
start_display() { # SIZE: a virtual display of that size, as DISPLAY
  [[ -n $display_pid ]] && kill "$display_pid" && wait "$display_pid" 2>/dev/null
  rm -f "$work/display"
  # -noreset: a game that remakes its application at a lower scale leaves the display for a moment
  # with no client, as a desktop's display never is; a server that resets then refuses it
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  display_pid=$!
  for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display")
}
current_size=
for case in "${window_cases[@]}"; do
  read -r size want placed lowered rest <<<"$case"
  read -r -a vars <<<"${rest%%--*}"
  read -r -a args <<<"${rest#*--}"
  [[ $size != "$current_size" ]] && start_display "$size" && current_size=$size
  env QT_QPA_PLATFORM=xcb "${vars[@]}" "$game" "${args[@]}" --mute 2>"$work/err" &
  pid=$!
  geometry=
  for _ in $(seq 300); do
    geometry=$(xwininfo -root -tree 2>/dev/null | grep -m 1 '"Character Selection"' | awk '{ print $(NF - 1) }')
    [[ -n $geometry ]] && break
    sleep 0.1
  done
  kill "$pid" && wait "$pid" 2>/dev/null
  IFS='x+' read -r w h x y <<<"$geometry"
  IFS=x read -r dw dh <<<"$size"
  if [[ $placed == inside ]]; then
    ok_place=$((x >= 0 && y >= 0 && x + w + 16 <= dw && y + h + 48 <= dh))
  else
    ok_place=$((x == 0 && y == 0))
  fi
  note=
  desktop=${vars[0]:-}
  desktop=${desktop#QT_SCALE_FACTOR=}
  case $lowered in
  -) ;;
  desktop:*)
    if ((${#args[@]} > 0)); then
      note="duskwander: at the desktop's scale $desktop (QT_SCALE_FACTOR) and --scale ${args[-1]} the screens would not fit the display: drawn at scale ${lowered#desktop:}"
    else
      note="duskwander: at the desktop's scale $desktop (QT_SCALE_FACTOR) the screens would not fit the display: drawn at scale ${lowered#desktop:}"
    fi ;;
  *) note="duskwander: at --scale ${args[-1]} the screens would not fit the display: drawn at --scale $lowered" ;;
  esac
  if [[ ${w}x$h != "$want" || $ok_place != 1 || $(cat "$work/err") != "$note" ]]; then
    echo "${vars[*]} duskwander ${args[*]} on a $size display: the window is ${geometry:-not shown} (want $want, $placed); standard error: $(cat "$work/err") (want: ${note:-nothing})"
    failures=$((failures + 1))
  fi
done
# The dialogs fit the display as the screens do: the Load Character dialog opened by a click on Load
# (at 184,307 of the start screen) at the largest scale that fits a 1600x1200 display.
start_display 1600x1200
QT_QPA_PLATFORM=xcb "$game" --scale 4 --mute 2>/dev/null &
pid=$!
window=
for _ in $(seq 300); do
  window=$(xwininfo -root -tree 2>/dev/null | grep -m 1 '"Character Selection"' | awk '{ print $1, $(NF - 1) }')
  [[ -n $window ]] && break
  sleep 0.1
done
read -r id geometry <<<"$window"
IFS='x+' read -r w h x y <<<"$geometry"
# a window on show may not take a click yet (a busy machine): clicked again every 5 s until the
# dialog opens, a click on the window behind the open dialog doing nothing
dialog=
for k in $(seq 0 599); do
  ((k % 50 == 0)) && xdotool mousemove --window "$id" $((184 * w / 517)) $((307 * w / 517)) click 1
  dialog=$(xwininfo -root -tree 2>/dev/null | grep -m 1 '"Load Character"' | awk '{ print $(NF - 1) }')
  [[ -n $dialog ]] && break
  sleep 0.1
done
kill "$pid" && wait "$pid" 2>/dev/null
IFS='x+' read -r w h x y <<<"$dialog"
if [[ -z $dialog ]] || ((x < 0 || y < 0 || x + w + 16 > 1600 || y + h + 48 > 1200)); then
  echo "duskwander --scale 4 on a 1600x1200 display: the Load Character dialog is ${dialog:-not shown}, larger than the display"
  failures=$((failures + 1))
fi
[[ -n $display_pid ]] && kill "$display_pid" && wait "$display_pid" 2>/dev/null

if [[ $failures -ne 0 ]]; then
  echo "$failures command line cases failed"
  exit 1
fi
echo "command line: every case as it should be"
