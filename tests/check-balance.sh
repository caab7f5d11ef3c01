#!/usr/bin/env bash
# dusk-balance plays by its policy and tells the same every time: the same seed gives the same table
# line for line, whether one process plays it or two, and whether its progress goes to a terminal, a
# file or nowhere; the progress is told on standard error, a line every hundredth of the run (here
# every character) when that is no terminal and one line rewritten in place on a terminal; the
# policy reaches the road, wins fights, raises levels and takes story steps; ended by TERM, HUP or
# INT it ends its workers and then itself by that signal, and killed outright its workers follow it,
# with no temporary file left either way; and a wrong option is refused with status 2 and one line.
set -uo pipefail
balance=$1
characters=${2:-3}
trips=${3:-8}
failed=0
fail() { echo "FAILED: $*"; failed=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$balance" --characters "$characters" --seed 5 --trips "$trips" --jobs 2 > "$work/one.tsv" 2> "$work/one.err" || fail "a run ended with status $?"
"$balance" --characters "$characters" --seed 5 --trips "$trips" --jobs 1 > "$work/two.tsv" 2> /dev/null || fail "a second run ended with status $?"
cmp -s "$work/one.tsv" "$work/two.tsv" || { fail "the same seed gave another table"; diff "$work/one.tsv" "$work/two.tsv" | head; }
# the same run with standard error on a terminal (script gives it one; standard output stays a file)
printf -v command '%q ' "$balance" --characters "$characters" --seed 5 --trips "$trips" --jobs 2
script -qefc "$command > $(printf %q "$work/tty.tsv")" "$work/tty.log" < /dev/null > /dev/null ||
  fail "the run on a terminal ended with status $?"
cmp -s "$work/one.tsv" "$work/tty.tsv" || { fail "with its progress on a terminal the table differs"; diff "$work/one.tsv" "$work/tty.tsv" | head; }
cat "$work/one.tsv"
cat "$work/one.err"

# the progress when standard error is no terminal: a line at each hundredth of the run (every
# character below 200, every 1000th above 100000) and at its end, each count once, all before the
# summary, which follows as before
total=$((4 * characters))
every=$((total / 100 > 1 ? total / 100 : 1))
every=$((every < 1000 ? every : 1000))
want=$(for ((n = every; n < total; n += every)); do echo "$n"; done; echo "$total")
got=$(sed -nE "s/^dusk-balance: ([0-9]+) of $total characters played \(([0-9]+)%\)(, .+ so far, about .+ left| in .+)\$/\1/p" "$work/one.err" | sort -n)
[[ $got == "$want" ]] || fail "progress lines for ${got//$'\n'/ } characters, not ${want//$'\n'/ }"
grep -qE "^dusk-balance: $total of $total characters played \(100%\) in [0-9]+ (s|min [0-9]+ s|h [0-9]+ min|days [0-9]+ h)\$" "$work/one.err" || fail "no progress line at the end"
progressed=$(grep -c '^dusk-balance: ' "$work/one.err")
[[ $(sed -n "$((progressed + 1))p" "$work/one.err") == "class "*"killed most by" ]] || fail "the summary does not follow the progress"
[[ $(sed -n "$((progressed + 6))p" "$work/one.err") == "$total characters in "*" characters per second" ]] ||
  fail "the summary is not whole after the progress"
# on a terminal: one line rewritten in place (a carriage return, the line, the rest of it cleared)
# from 0 at the start to the whole run, and ended before the summary
esc=$'\e'
tr '\r' '\n' < "$work/tty.log" | grep -a '^dusk-balance: ' > "$work/tty.progress"
[[ $(head -n 1 "$work/tty.progress") == "dusk-balance: 0 of $total characters played (0%)${esc}[K" ]] ||
  fail "the progress on the terminal does not start at 0: $(head -n 1 "$work/tty.progress" | od -c | head -3)"
[[ $(tail -n 1 "$work/tty.progress") =~ ^"dusk-balance: $total of $total characters played (100%) in "[0-9]+" "(s|min [0-9]+ s|h [0-9]+ min|days [0-9]+ h)"${esc}[K"$ ]] ||
  fail "the progress on the terminal does not end with the whole run: $(tail -n 1 "$work/tty.progress" | od -c | head -3)"
[[ $(tr -d '\r' < "$work/tty.log" | grep -ac 'characters played') == 1 ]] || fail "the progress on the terminal took more than one line"
[[ $(tr -d '\r' < "$work/tty.log" | grep -a -A 1 "characters played (100%)" | tail -n 1) == "class "* ]] ||
  fail "the progress line on the terminal is not ended before the summary"

lines=$(($(wc -l < "$work/one.tsv") - 1))
[ "$lines" -eq $((4 * characters)) ] || fail "$lines characters in the table, not $((4 * characters))"
# columns: class seed trips level story gold fights fate route distance killer
awk -F'\t' 'NR > 1 && $8 == "stuck" { bad = 1 } END { exit bad }' "$work/one.tsv" || fail "a character got stuck"
for class in warrior wizard ranger rogue; do
  awk -F'\t' -v c="$class" 'NR > 1 && $1 == c && $3 >= 1 { ok = 1 } END { exit !ok }' "$work/one.tsv" || fail "no $class reached the road"
  awk -F'\t' -v c="$class" 'NR > 1 && $1 == c && $7 >= 1 { ok = 1 } END { exit !ok }' "$work/one.tsv" || fail "no $class won a fight"
  awk -F'\t' -v c="$class" 'NR > 1 && $1 == c && $4 >= 2 { ok = 1 } END { exit !ok }' "$work/one.tsv" || fail "no $class rose a level"
done
awk -F'\t' 'NR > 1 && $5 >= 1 { ok = 1 } END { exit !ok }' "$work/one.tsv" || fail "no character took a story step"
"$balance" --characters 1 --class wizard --seed 5 --trips 1 | awk -F'\t' 'NR > 1 && $1 != "wizard" { bad = 1 } END { exit bad || NR != 2 }' ||
  fail "--class wizard played another class"

# Ended from outside while its workers play: TERM, HUP and INT end the workers (waited for, so gone
# once the tool has ended) and then the tool by that signal (status 128 + N); KILL ends the tool at
# once and the workers with it. Either way no worker lives on and none of its files (made in TMPDIR,
# here a folder of the run's own) remains.
# children PID: PID's child processes
children() {
  if [[ -r /proc/$1/task/$1/children ]]; then
    cat /proc/"$1"/task/*/children 2> /dev/null
  else
    local stat
    for stat in /proc/[0-9]*/stat; do
      [[ $(sed 's/.*) //' "$stat" 2> /dev/null | cut -d' ' -f2) == "$1" ]] && basename "$(dirname "$stat")"
    done
  fi
}
# started PID: when PID started, in clock ticks since boot (with the id, a process of its own)
started() { sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | cut -d' ' -f20; }
# alive PID START: PID is still the process that started at START, and not ended (a zombie is)
alive() { [[ $(started "$1") == "$2" && $(sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | cut -d' ' -f1) != Z ]]; }
program=$(realpath "$balance")
mkdir -m 700 "$work/runtime" # Qt's runtime folder, else made in TMPDIR
set -m # a tool started in the background keeps INT, as one started from a terminal does
for signal in TERM HUP INT KILL; do
  tmp="$work/tmp-$signal"
  mkdir "$tmp"
  TMPDIR=$tmp XDG_RUNTIME_DIR=$work/runtime "$balance" --characters 20 --seed 5 --trips 30 --jobs 3 > "$work/ended.tsv" 2> "$work/ended.err" &
  pid=$!
  workers=()
  for _ in $(seq 600); do # until it runs the tool (not a copy of this shell) and both its workers are up
    [[ -d /proc/$pid ]] || break
    if [[ $(readlink "/proc/$pid/exe") == "$program" ]]; then
      read -r -a workers <<< "$(children $pid | tr '\n' ' ')"
      ((${#workers[@]} >= 2)) && break
    fi
    sleep 0.1
  done
  if ((${#workers[@]} != 2)); then
    fail "$signal: the tool had ${#workers[@]} workers, not 2"
    kill -KILL $pid 2> /dev/null
    wait $pid
    continue
  fi
  starts=()
  for w in "${workers[@]}"; do starts+=("$(started "$w")"); done
  files=$(for fd in "/proc/$pid/fd/"*; do readlink "$fd"; done | grep -c "^$tmp/dusk-balance-.* (deleted)\$")
  [[ $files == 2 ]] || fail "$signal: $files files of the workers in TMPDIR (with no name), not 2"
  sleep 1 # the workers at play
  kill -"$signal" $pid
  wait $pid
  status=$?
  want=$((128 + $(kill -l $signal)))
  [[ $status == "$want" ]] || fail "$signal: status $status, not $want"
  if [[ $signal != KILL ]]; then # the tool ended its workers and waited for them before it ended
    for k in "${!workers[@]}"; do
      [[ $(started "${workers[k]}") == "${starts[k]}" ]] && fail "$signal: worker ${workers[k]} was not ended and waited for by the tool"
    done
  fi
  for _ in $(seq 50); do
    left=()
    for k in "${!workers[@]}"; do alive "${workers[k]}" "${starts[k]}" && left+=("${workers[k]}"); done
    ((${#left[@]} == 0)) && break
    sleep 0.1
  done
  if ((${#left[@]} > 0)); then
    fail "$signal: workers ${left[*]} live on after the tool"
    kill -KILL "${left[@]}"
  fi
  [[ -z $(ls -A "$tmp") ]] || fail "$signal: left in TMPDIR: $(ls -A "$tmp")"
  [[ -s $work/ended.tsv ]] && fail "$signal: a table was printed"
done
set +m

for wrong in "--characters abc" "--characters 0" "--class elf" "--trips -1" "--seed x" "--jobs 0" "--colour red" "extra"; do
  # shellcheck disable=SC2086
  "$balance" $wrong > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$wrong' ended with status $status, not 2"
  [ -s "$work/out" ] && fail "'$wrong' printed a table"
  head -n 1 "$work/err" | grep -q '^dusk-balance: ' || fail "'$wrong' did not say why: $(head -n 1 "$work/err")"
done
exit $failed
