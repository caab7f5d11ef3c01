#!/usr/bin/env bash
# The tools' command lines (the random players, the benchmarks, the save replayer, the balance
# tool), one case a line: every wrong value, unknown option or stray argument is refused with
# status 2, nothing on standard output, and on standard error the reason after the tool's name and
# the hint to --help, as the game itself refuses one; --help is answered with status 0.
#   check-tool-options.sh TOOL PROGRAM
# TOOL is the tool's name (dusk-randomplay ...), PROGRAM the built program; the cases of that tool
# are run.
set -uo pipefail
tool=$1
program=$(realpath "$2")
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
  if [[ $rc != 0 || $out != "Usage: $tool [options]"* || $out != *"-h, --help"*"show this help and end"* || -s $work/err ]]; then
    printf '%s --help\n  status %s (want 0)\n  stdout: %s\n  stderr: %s\n' "$tool" "$rc" "$out" "$(cat "$work/err")"
    failures=$((failures + 1))
  fi
}

toobig=18446744073709551616 # one past the largest seed

case $tool in
dusk-randomplay)
  helped
  refused "--seed takes a whole number from 0 to 18446744073709551615, not 'abc'" -- --seed abc --actions 5
  refused "--seed takes a whole number from 0 to 18446744073709551615, not '-1'" -- --seed -1
  refused "--seed takes a whole number from 0 to 18446744073709551615, not '$toobig'" -- --seed $toobig
  refused "--seed takes a whole number from 0 to 18446744073709551615, not ''" -- --seed=
  refused "--actions takes a whole number from 1 to 1000000000000, not '-1'" -- --actions -1
  refused "--actions takes a whole number from 1 to 1000000000000, not '0'" -- --actions 0
  refused "--actions takes a whole number from 1 to 1000000000000, not '2.5'" -- --actions 2.5
  refused "--actions takes a whole number from 1 to 1000000000000, not '5x'" -- --seed 1 --actions 5x
  refused "Missing value after '--actions'." -- --actions
  refused "Unknown option 'no-such-option'." -- --no-such-option
  refused "Unknown options: q, u, i, e, t." -- -quiet
  refused "Unknown option 'help-all'." -- --help-all
  refused "unexpected argument 'game.rpg'" -- game.rpg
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
  refused "Unknown option 'no-such-option'." -- --no-such-option
  refused "unexpected argument 'now'" -- now
  ;;
dusk-travelbench)
  helped
  refused "STEPS takes a whole number from 1 to 1000000000, not 'abc'" -- abc
  refused "STEPS takes a whole number from 1 to 1000000000, not '0'" -- 0
  refused "STEPS takes a whole number from 1 to 1000000000, not '1e9'" -- 1e9
  refused "Unknown option '5'." -- -5
  refused "unexpected argument '20'" -- 10 20
  refused "Unknown option 'steps'." -- --steps 10
  ;;
dusk-bench)
  helped
  refused "--game and --minimal are needed" --
  refused "--game and --minimal are needed" -- --game duskwander
  refused "--runs takes a whole number from 1 to 10000000, not '0'" -- --game a --minimal b --runs 0
  refused "--clicks takes a whole number from 1 to 10000000, not 'abc'" -- --game a --minimal b --clicks abc
  refused "--ticks takes a whole number from 1 to 10000000, not '-5'" -- --game a --minimal b --ticks -5
  refused "--steps takes a whole number from 100 to 10000000, not '99'" -- --game a --minimal b --steps 99
  refused "Missing value after '--runs'." -- --game a --minimal b --runs
  refused "Unknown option 'no-such-option'." -- --no-such-option
  ;;
dusk-savereplay)
  helped
  refused "a FILE or FOLDER is needed" --
  refused "there is no file or folder '$work/none'" -- "$work/none"
  refused "Unknown option 'no-such-option'." -- --no-such-option
  ;;
dusk-balance)
  helped
  refused "--characters takes a whole number from 1 to 1000000, not '0'" -- --characters 0
  refused "--trips takes a whole number from 1 to 100000, not 'abc'" -- --trips abc
  refused "--jobs takes a whole number from 1 to 64, not '65'" -- --jobs 65
  refused "--seed takes a whole number from 0 to 18446744073709551615, not '-1'" -- --seed -1
  refused "--class takes warrior, wizard, ranger or rogue, not 'bard'" -- --class bard
  refused "Unknown option 'no-such-option'." -- --no-such-option
  refused "unexpected argument 'warrior'" -- warrior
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
