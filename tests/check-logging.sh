#!/usr/bin/env bash
# The game's diagnostics, one case a line: off by default, switched on per part of the game with
# QT_LOGGING_RULES, always on standard error as "duskwander: CATEGORY: TEXT", and never changing
# what a script prints or saves. Plays the load_and_save scenario (screens shown, a character
# loaded and saved) under each rule.
#   check-logging.sh GAME SCENARIOS
set -uo pipefail
game=$(realpath "$1")
scenarios=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# logs RULES WANT NOT: under QT_LOGGING_RULES=RULES the script's output and save are as always,
# standard error has a line starting with each of WANT (|-separated, "" for none) and none with NOT
logs() {
  local rules=$1 want=$2 not=$3
  rm -rf "$work/run" && mkdir "$work/run" && cp "$scenarios"/fixtures/* "$work/run/"
  (cd "$work/run" && env -u QT_LOGGING_RULES ${rules:+QT_LOGGING_RULES="$rules"} \
      "$game" --script "$scenarios/load_and_save.script" >out 2>err)
  local rc=$? bad=""
  [[ $rc == 0 ]] || bad+=" status $rc;"
  cmp -s "$work/run/out" "$scenarios/load_and_save.out" || bad+=" standard output differs;"
  cmp -s "$work/run/saved.rpg" "$scenarios/load_and_save.saved" || bad+=" saved.rpg differs;"
  if [[ -z $want ]]; then
    [[ -s $work/run/err ]] && bad+=" standard error is not empty;"
  else
    local IFS='|' w
    for w in $want; do
      grep -q "^duskwander: $w" "$work/run/err" || bad+=" no line '$w';"
    done
  fi
  [[ -n $not ]] && grep -q "^duskwander: $not" "$work/run/err" && bad+=" a line '$not';"
  grep -v -q '^duskwander: dusk\.' "$work/run/err" && bad+=" a line of another form;"
  if [[ -n $bad ]]; then
    printf 'QT_LOGGING_RULES=%q:%s\n' "$rules" "$bad"
    head -5 "$work/run/err" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}

logs "" "" ""
logs "dusk.screens.debug=false" "" ""
logs "dusk.screens.debug=true" "dusk.screens: show cselect|dusk.screens: show Cview|dusk.screens: closed" "dusk.saves"
logs "dusk.saves.debug=true" "dusk.saves: not loaded from |dusk.saves: loaded |dusk.saves: saved " "dusk.screens"
logs "dusk.pictures.debug=true" "dusk.pictures: Image1 shows :/screens/title.svg" "dusk.screens"
logs "dusk.*.debug=true" "dusk.screens: show|dusk.saves: saved |dusk.pictures: " ""
logs "*.debug=false" "" ""

# Other libraries' notes that tell a player nothing stay off standard error: Qt's fonts without the
# shaping a script needs (a name in Devanagari drawn on a screen), and ALSA's own lines on a machine
# without a sound card (which a replay with its sound on meets), where the game says once that it
# plays on without sound.
cd "$work"
printf 'seed 1\nclick cselect.Command2\nclick cselect.Create\ninput नमस्ते\nclick cselect.charname\nclick cselect.Continue\nsnap Cview named.png\nget pname\n' >devanagari.script
out=$("$game" --script devanagari.script 2>err)
rc=$?
[[ $rc == 0 && $out == 'pname="नमस्ते"' && ! -s err ]] || { echo "a name in Devanagari: status $rc, printed $out, said $(head -3 err)"; failures=$((failures + 1)); }
printf 'echo played\n' >echo.script
if [[ ! -e /dev/snd/pcmC0D0p ]]; then
  out=$(env -u SDL_AUDIODRIVER "$game" --replay echo.script --speed 20 2>err)
  rc=$?
  [[ $rc == 0 && $out == played && $(wc -l <err) == 1 && $(cat err) == "duskwander: no sound device ("*"); the game goes on without sound" ]] ||
    { echo "no sound device: status $rc, said $(cat err)"; failures=$((failures + 1)); }
fi

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "the diagnostics are off by default and on where asked"
