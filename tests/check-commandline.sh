#!/usr/bin/env bash
# The command line, one case a line: what each option prints and its exit status, every mistake
# refused with status 2 and the hint to --help, --version the same as the start screen, and
# --scale drawing the screens that much larger.
#   check-commandline.sh GAME VERSION
set -uo pipefail
game=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
expect 0 "$help" "" -- -h
expect 0 "Duskwander $version" "" -- --version
expect 0 "$help" "" -- --help --no-such-option # read from left to right: help ends it first
refused --no-such-option "unknown option '--no-such-option'"
refused -x "unknown option '-x'"
refused --no-such-option --help "unknown option '--no-such-option'"
refused --no-such-option=1 "unknown option '--no-such-option'"
refused game.rpg "unexpected argument 'game.rpg'"
refused --mute=yes "option '--mute' takes no value"
refused --version=2 "option '--version' takes no value"
refused --script "option '--script' needs a FILE"
refused --record= "option '--record' needs a FILE"
refused --scale "option '--scale' needs a FACTOR"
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

# A replay refuses what it cannot play with status 2, the line named as the script mode names it:
# a file it cannot read, and a line it cannot read before anything plays; a line that fails when
# its turn comes ends it there, after what came before.
expect 2 "" "duskwander: cannot read the recording no-such.script" -- --replay no-such.script
expect 2 "" "duskwander: cannot read the recording $work" -- --replay "$work"
printf 'echo one\nclick cselect\n' >bad.script
expect 2 "" "line 2: click needs FORM.CONTROL" -- --replay bad.script --speed 20
printf 'echo one\n# a comment\n\nfrobnicate\n' >bad.script
expect 2 "" "line 4: unknown command frobnicate" -- --replay bad.script
printf 'echo one\nshow cselect.version\nclick cselect.Create\necho two\n' >bad.script
expect 2 "one
cselect.version caption=\"v $version\" visible=1 enabled=1" "line 3: cselect.Create is not enabled" -- --replay bad.script --speed 20 --mute
# the same lines from standard input, and a good replay ends with status 0
expect 2 "" "line 4: unknown command frobnicate" -- --replay - < <(printf 'echo one\n# a comment\n\nfrobnicate\n')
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

if [[ $failures -ne 0 ]]; then
  echo "$failures command line cases failed"
  exit 1
fi
echo "command line: every case as it should be"
