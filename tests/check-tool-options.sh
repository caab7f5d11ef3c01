#!/usr/bin/env bash
# The tools' command lines (the random players, the benchmarks, the save replayer, the balance
# tool), one case a line: every wrong value, unknown option or stray argument is refused with
# status 2, nothing on standard output, and on standard error the reason after the tool's name and
# the hint to --help, in the very words the game refuses the same mistake with; --help is answered
# with status 0.
#   check-tool-options.sh TOOL PROGRAM GAME
# TOOL is the tool's name (dusk-randomplay ...), PROGRAM the built program, GAME the game's; the
# cases of that tool are run, and the mistakes every program refuses alike are given to both.
set -uo pipefail
tool=$1
program=$(realpath "$2")
game=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
cases=0
hint="Try '$tool --help' for more information."

# refused WHY -- ARGS...: status 2, nothing on standard output, "TOOL: WHY" and the hint on
# standard error, and not a line more
refused() {
  local why=$1
  shift 2
  local out err rc
  cases=$((cases + 1))
  out=$(timeout 60 "$program" "$@" 2>"$work/err")
  rc=$?
  err=$(cat "$work/err")
  if [[ $rc != 2 || -n $out || $err != "$tool: $why
$hint" ]]; then
    printf '%s %s\n  status %s (want 2)\n  stdout: %s\n  stderr: %s\n  (want: %s: %s)\n' "$tool" "$*" "$rc" "$out" "$err" "$tool" "$why"
    failures=$((failures + 1))
  fi
}

# helped: --help prints the usage under the tool's own name and ends with 0
helped() {
  local out rc
  cases=$((cases + 1))
  out=$(timeout 60 "$program" --help 2>"$work/err")
  rc=$?
  if [[ $rc != 0 || $out != "Usage: $tool [OPTION]..."* || $out != *"-h, --help"*"show this help and end"* || -s $work/err ]]; then
    printf '%s --help\n  status %s (want 0)\n  stdout: %s\n  stderr: %s\n' "$tool" "$rc" "$out" "$(cat "$work/err")"
    failures=$((failures + 1))
  fi
}

# alike STATUS ARGS...: the tool and the game both end with STATUS; with 2, each says the mistake
# on standard error under its own name in the same words, and nothing on standard output; with 0,
# both answer --help (each its own) and say nothing on standard error
alike() {
  local status=$1 out err rc game_out game_err game_rc
  shift
  cases=$((cases + 1))
  out=$(timeout 60 "$program" "$@" 2>"$work/err")
  rc=$?
  err=$(cat "$work/err")
  game_out=$("$game" "$@" 2>"$work/err")
  game_rc=$?
  game_err=$(cat "$work/err")
  local refusing=0 refused=0
  [[ $status == 2 ]] && refusing=1
  [[ -z $out && -z $game_out && -n $err ]] && refused=1
  if [[ $rc != "$status" || $game_rc != "$status" || $refused != "$refusing" || $err != "${game_err//duskwander/$tool}" ]]; then
    printf '%s %s\n  status %s, the game %s\n  stderr: %s\n  the game: %s\n' "$tool" "$*" "$rc" "$game_rc" "$err" "$game_err"
    failures=$((failures + 1))
  fi
}

toobig=18446744073709551616 # one past the largest seed

# the mistakes any program can make, and --help before one
for mistake in --no-such-option --no-such-option=1 -x -quiet --h --help-all --help=1 "--no-such-option --help"; do
  # shellcheck disable=SC2086
  alike 2 $mistake
done
alike 0 --help --no-such-option

case $tool in
dusk-randomplay)
  helped
  refused "--seed takes a whole number from 0 to 18446744073709551615, not 'abc'" -- --seed abc --actions 5
  refused "--seed takes a whole number from 0 to 18446744073709551615, not '-1'" -- --seed -1
  refused "--seed takes a whole number from 0 to 18446744073709551615, not '$toobig'" -- --seed $toobig
  refused "option '--seed' needs a NUMBER" -- --seed=
  refused "--actions takes a whole number from 1 to 1000000000000, not '-1'" -- --actions -1
  refused "--actions takes a whole number from 1 to 1000000000000, not '0'" -- --actions 0
  refused "--actions takes a whole number from 1 to 1000000000000, not '2.5'" -- --actions 2.5
  refused "--actions takes a whole number from 1 to 1000000000000, not '5x'" -- --seed 1 --actions 5x
  refused "option '--actions' needs a NUMBER" -- --actions
  refused "unknown option '--no-such-option'" -- --no-such-option
  refused "unknown option '-quiet'" -- -quiet
  refused "unknown option '--help-all'" -- --help-all
  refused "unexpected argument 'game.rpg'" -- game.rpg
  alike 2 game.rpg
  refused "--saves takes a folder, and '$work/none' is none" -- --saves "$work/none"
  ;;
dusk-liveplay)
  helped
  refused "--seed takes a whole number from 0 to 18446744073709551615, not 'abc'" -- --seed abc
  refused "--actions takes a whole number from 1 to 1000000000000, not '-1'" -- --actions -1
  refused "--actions takes a whole number from 1 to 1000000000000, not 'many'" -- --actions many
  refused "--seconds takes a number from 0 to 1e+06, not '-3'" -- --seconds -3
  refused "--seconds takes a number from 0 to 1e+06, not 'nan'" -- --seconds nan
  refused "--seconds takes a number from 0 to 1e+06, not 'inf'" -- --seconds inf
  refused "--speed takes a number from 0.1 to 1000, not '0'" -- --speed 0
  refused "--speed takes a number from 0.1 to 1000, not 'fast'" -- --speed fast
  refused "--players takes a whole number from 1 to 64, not '0'" -- --players 0
  refused "--players takes a whole number from 1 to 64, not 'four'" -- --players four
  refused "unknown option '--no-such-option'" -- --no-such-option
  refused "unexpected argument 'now'" -- now
  refused "option '--speed' needs a FACTOR" -- --speed=
  ;;
dusk-travelbench)
  helped
  refused "STEPS takes a whole number from 1 to 1000000000, not 'abc'" -- abc
  refused "STEPS takes a whole number from 1 to 1000000000, not '0'" -- 0
  refused "STEPS takes a whole number from 1 to 1000000000, not '1e9'" -- 1e9
  refused "unknown option '-5'" -- -5
  refused "unexpected argument '20'" -- 10 20
  refused "unknown option '--steps'" -- --steps 10
  refused "STEPS takes a whole number from 1 to 1000000000, not '-5'" -- -- -5
  ;;
dusk-bench)
  helped
  refused "--game and --minimal are needed" --
  refused "--game and --minimal are needed" -- --game duskwander
  refused "--runs takes a whole number from 1 to 10000000, not '0'" -- --game a --minimal b --runs 0
  refused "--clicks takes a whole number from 1 to 10000000, not 'abc'" -- --game a --minimal b --clicks abc
  refused "--ticks takes a whole number from 1 to 10000000, not '-5'" -- --game a --minimal b --ticks -5
  refused "--steps takes a whole number from 100 to 10000000, not '99'" -- --game a --minimal b --steps 99
  refused "option '--runs' needs a NUMBER" -- --game a --minimal b --runs
  refused "option '--game' needs a PROGRAM" -- --game
  refused "unknown option '--no-such-option'" -- --no-such-option
  ;;
dusk-savereplay)
  helped
  refused "a FILE or FOLDER is needed" --
  refused "there is no file or folder '$work/none'" -- "$work/none"
  refused "there is no file or folder '--none'" -- -- --none
  refused "unknown option '--no-such-option'" -- --no-such-option
  ;;
dusk-balance)
  helped
  refused "--characters takes a whole number from 1 to 1000000, not '0'" -- --characters 0
  refused "--trips takes a whole number from 1 to 100000, not 'abc'" -- --trips abc
  refused "--jobs takes a whole number from 1 to 64, not '65'" -- --jobs 65
  refused "--seed takes a whole number from 0 to 18446744073709551615, not '-1'" -- --seed -1
  refused "--class takes warrior, wizard, ranger or rogue, not 'bard'" -- --class bard
  refused "option '--class' needs a NAME" -- --class
  refused "unknown option '--no-such-option'" -- --no-such-option
  refused "unexpected argument 'warrior'" -- warrior
  alike 2 warrior
  ;;
esac

if ((cases == 0)); then
  echo "no cases for $tool"
  exit 1
fi
if ((failures > 0)); then
  echo "$failures of $cases cases failed"
  exit 1
fi
echo "$cases cases of $tool passed"
