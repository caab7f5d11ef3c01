#!/usr/bin/env bash
# dusk-balance plays by its policy and tells the same every time: the same seed gives the same table
# line for line, whether one process plays it or two; the policy reaches the road, wins fights,
# raises levels and takes story steps; and a wrong option is refused with status 2 and one line.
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
cat "$work/one.tsv"
cat "$work/one.err"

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

for wrong in "--characters abc" "--characters 0" "--class elf" "--trips -1" "--seed x" "--jobs 0" "--colour red" "extra"; do
  # shellcheck disable=SC2086
  "$balance" $wrong > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$wrong' ended with status $status, not 2"
  [ -s "$work/out" ] && fail "'$wrong' printed a table"
  head -n 1 "$work/err" | grep -q '^dusk-balance: ' || fail "'$wrong' did not say why: $(head -n 1 "$work/err")"
done
exit $failed
