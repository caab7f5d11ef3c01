#!/usr/bin/env bash
# The lists of the game's sounds and music (assets/sound/sounds.txt, assets/music/pieces.txt), one
# case a line: how the build reads a list, that a name wrong in form or named twice stops it with
# the file and the line, and that the sound synthesiser refuses a name without a recipe and a recipe
# the list leaves out.
#   check-asset-lists.sh CMAKE LISTS_CMAKE DUSK_SFX NAME...   (NAME...: the names of sounds.txt)
set -uo pipefail
cmake=$1
lists=$(realpath "$2")
sfx=$(realpath "$3")
shift 3
sounds=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cat > "$work/read.cmake" <<END
cmake_minimum_required(VERSION 3.25)
include($lists)
dusk_read_names(\${LIST} names)
message(STATUS "names: \${names}")
END

# reads LIST_TEXT WANT: the build reads the list as the names WANT ("a;b"), or fails saying WANT
reads() {
  printf '%b' "$1" > "$work/list.txt"
  local out rc
  out=$("$cmake" -DLIST="$work/list.txt" -P "$work/read.cmake" 2>&1)
  rc=$?
  out=$(tr -s ' \n' '  ' <<<"$out") # cmake folds long messages
  if [[ $2 == *:* || $2 == *"names nothing" ]]; then
    if [[ $rc == 0 || $out != *"$2"* ]]; then
      printf 'list %q\n  status %s, want a failure saying: %s\n  said: %s\n' "$1" "$rc" "$2" "$out"
      failures=$((failures + 1))
    fi
  elif [[ $rc != 0 || $out != *"-- names: $2 "* ]]; then
    printf 'list %q\n  status %s, want the names %s\n  said: %s\n' "$1" "$rc" "$2" "$out"
    failures=$((failures + 1))
  fi
}

reads 'village 40 120\ndied 10 30\n' 'village;died'
reads '# a comment\n\n   look   # indented, with a comment\npay\n' 'look;pay'
reads 'flute1\tflute2\n' 'flute1'
reads 'look\npay\nlook\n' "list.txt:3: 'look' is named twice"
reads 'Look\n' "list.txt:1: 'Look' is not a name of small letters and digits"
reads 'pay\nlook.wav\n' "list.txt:2: 'look.wav' is not a name of small letters and digits"
reads 'no-such\n' "list.txt:1: 'no-such' is not a name of small letters and digits"
reads '# nothing\n\n' "list.txt names nothing"

# synthesises NAME... WANT: dusk-sfx, given these names, fails saying WANT
synthesises() {
  local want=${*: -1}
  local out rc
  out=$("$sfx" "$work" "${@:1:$#-1}" 2>&1 >/dev/null)
  rc=$?
  if [[ $rc == 0 || $out != *"$want"* ]]; then
    printf 'dusk-sfx %s\n  status %s, want a failure saying: %s\n  said: %s\n' "${*:1:$#-1}" "$rc" "$want" "$out"
    failures=$((failures + 1))
  fi
}

synthesises "${sounds[@]}" nosuch "dusk-sfx: sounds.txt names 'nosuch', and there is no recipe for it"
for left in 0 $((${#sounds[@]} - 1)); do
  synthesises "${sounds[@]:0:left}" "${sounds[@]:left+1}" \
    "dusk-sfx: the recipe '${sounds[left]}' is not in sounds.txt, so the game never plays it"
done
# the whole list: every recipe named, every name made
if ! out=$("$sfx" "$work" "${sounds[@]}" 2>&1); then
  printf 'dusk-sfx with the whole list failed: %s\n' "$out"
  failures=$((failures + 1))
fi

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "the asset lists are read and checked as they should be"
