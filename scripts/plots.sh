#!/usr/bin/env bash
# The balance of the rules, measured and drawn: plays CHARACTERS characters of each class with
# dusk-balance (from SEED, at most TRIPS trips each), keeps the table in docs/balance/characters.tsv
# and draws three figures from it with gnuplot into docs/balance/:
#   survival.svg  the share of characters still alive after each trip, by class
#   progress.svg  the level reached and how far into the story, by class
#   deaths.svg    where characters die (route) and to what (monster)
#
#   bash scripts/plots.sh [CHARACTERS [SEED [TRIPS]]]     (default 1000 1 30)
#   bash scripts/plots.sh --redraw
#
# --redraw plays nothing: it draws the three figures again from the table already in
# docs/balance/characters.tsv (after a change to the drawing, say: playing 1000 characters of each
# class takes over an hour). What the titles tell of the run is then read from the table: the
# characters of each class, the first seed, and the trips a character still alive stopped at.
# A run that plays writes the table only once it is whole.
#
# The figures are for a new player to read: the legends beside or below the plots, never over the
# lines; a share axis that starts a little under the lowest share (and says so) unless that is
# under 30%; monsters named as the game names them and routes in words; in the deaths, only the
# classes that died, and the ten monsters that kill most or, when fewer kill, as many as do. The
# table keeps its own form (a killer's spaces written as _): other tools read it.
#
# gnuplot (Debian's gnuplot-nox) is installed when missing; it is a tool of this script, not of the game.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/balance
redraw=false
if [[ ${1:-} == --redraw ]]; then
  redraw=true
  shift
  (($# == 0)) || { echo "plots.sh: --redraw takes no more arguments" >&2; exit 2; }
  [[ -s $out/characters.tsv ]] || { echo "plots.sh: no table to redraw from in $out/characters.tsv" >&2; exit 1; }
fi
characters=${1:-1000}
seed=${2:-1}
trips=${3:-30}
mkdir -p "$out"

if ! command -v gnuplot > /dev/null; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends gnuplot-nox
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! $redraw; then
  if [ ! -x build/dusk-balance ]; then
    bash scripts/install-deps.sh
    cmake --preset default > /dev/null
  fi
  cmake --build --preset default --target dusk-balance > /dev/null
  # into the table only once the run is whole
  build/dusk-balance --characters "$characters" --seed "$seed" --trips "$trips" > "$work/characters.tsv"
  mv "$work/characters.tsv" "$out/characters.tsv"
fi
table=$out/characters.tsv

# the run, as the table tells it: characters of each class, the first seed, and the trip limit (the
# trips of a character still alive at the end; with none, the most trips any character made, and
# the limit unknown)
read -r characters seed tableTrips limited < <(awk -F'\t' 'NR > 1 {
    n[$1]++
    if (first == "" || $2 < first) first = $2
    if ($3 > most) most = $3
    if ($8 == "alive") stopped = $3
  }
  END {
    each = n["warrior"]
    for (c in n) if (n[c] != each) each = 0
    print each, first, stopped != "" ? stopped : most, stopped != "" ? 1 : 0
  }' "$table")
if $redraw; then trips=$tableTrips; else limited=1; fi
total=$(($(wc -l < "$table") - 1))
if ((characters > 0)); then played="$characters of each class"; else played="$total characters"; fi
if ((limited)); then limit=", at most $trips trips"; else limit=""; fi

# The data files for gnuplot are tab-separated, so that a name with spaces stays one column, and
# headed by a comment naming the columns; the legends name the classes as the game writes them.
# the bottom of a share axis (in %) for values from LOW up to 100: 2 points under the lowest value,
# down to a multiple of 5, and 0 when that leaves less than 30%; with the tics to mark it by
axis() {
  awk -v low="$1" 'BEGIN {
    bottom = int((low - 2) / 5) * 5
    if (bottom < 30) bottom = 0
    span = 100 - bottom
    printf "%d %g %d\n", bottom, 100 + span * 0.02, span <= 30 ? 5 : span <= 60 ? 10 : 25
  }'
}
# the label of a share axis that starts at BOTTOM
shareLabel() { if (($2 > 0)); then echo "$1 (the axis starts at $2%, not 0)"; else echo "$1"; fi; }

# survival: for each trip t, the share of each class's characters not dead by the end of trip t (a
# character dies on the trip it set out on last)
awk -F'\t' -v trips="$trips" 'NR > 1 {
    n[$1]++
    if ($8 == "dead") died[$1, $3]++
  }
  END {
    low = 100
    printf "# trip\tWarrior\tWizard\tRanger\tRogue\n"
    split("warrior wizard ranger rogue", c, " ")
    for (t = 0; t <= trips; t++) {
      printf "%d", t
      for (k = 1; k <= 4; k++) {
        gone[c[k]] += died[c[k], t]
        share = n[c[k]] ? 100 * (1 - gone[c[k]] / n[c[k]]) : 100
        if (share < low) low = share
        printf "\t%.2f", share
      }
      printf "\n"
    }
    printf "%.2f\n", low > "'"$work"'/survival.low"
  }' "$table" > "$work/survival.dat"
read -r survivalBottom survivalTop survivalTics < <(axis "$(cat "$work/survival.low")")

# progress: the share of each class reaching at least each level, and at least each story step
awk -F'\t' 'NR > 1 { n[$1]++; level[$1, $4]++; story[$1, $5]++; if ($4 > top) top = $4 }
  END {
    split("warrior wizard ranger rogue", c, " ")
    printf "# level\tWarrior\tWizard\tRanger\tRogue\n" > "'"$work"'/levels.dat"
    for (l = 1; l <= top; l++) {
      printf "%d", l > "'"$work"'/levels.dat"
      for (k = 1; k <= 4; k++) { s = 0; for (m = l; m <= top; m++) s += level[c[k], m]; printf "\t%.2f", n[c[k]] ? 100 * s / n[c[k]] : 0 > "'"$work"'/levels.dat" }
      printf "\n" > "'"$work"'/levels.dat"
    }
    low = 100
    printf "# step\tWarrior\tWizard\tRanger\tRogue\n" > "'"$work"'/story.dat"
    for (t = 0; t <= 13; t++) {
      printf "%d", t > "'"$work"'/story.dat"
      for (k = 1; k <= 4; k++) {
        s = 0; for (m = t; m <= 13; m++) s += story[c[k], m]
        share = n[c[k]] ? 100 * s / n[c[k]] : 100
        if (share < low) low = share
        printf "\t%.2f", share > "'"$work"'/story.dat"
      }
      printf "\n" > "'"$work"'/story.dat"
    }
    printf "%.2f\n", low > "'"$work"'/story.low"
  }' "$table"
read -r storyBottom storyTop storyTics < <(axis "$(cat "$work/story.low")")

# deaths: by route (in words) and by killer (the ten that kill most, by the game's names), counted
# per class; and which classes died at all (their columns, for the legend)
awk -F'\t' 'NR > 1 && $8 == "dead" {
    name = $11; gsub(/_/, " ", name)
    deaths++; route[$9]++; byRoute[$9, $1]++; killer[name]++; byKiller[name, $1]++; byClass[$1]++
  }
  END {
    split("warrior wizard ranger rogue", c, " ")
    split("Warrior Wizard Ranger Rogue", shown, " ")
    printf "# route\tWarrior\tWizard\tRanger\tRogue\n" > "'"$work"'/routes.dat"
    split("woods-to-eclipse woods-to-safe-haven abandon-mines goblin-caves", r, " ")
    words["woods-to-eclipse"] = "the Woods towards Eclipse"
    words["woods-to-safe-haven"] = "the Woods towards Safe Haven"
    words["abandon-mines"] = "the Abandon Mines"
    words["goblin-caves"] = "the Goblin Caves"
    for (i = 1; i <= 4; i++) {
      printf "%s", words[r[i]] > "'"$work"'/routes.dat"
      for (k = 1; k <= 4; k++) printf "\t%d", byRoute[r[i], c[k]] > "'"$work"'/routes.dat"
      printf "\n" > "'"$work"'/routes.dat"
    }
    # the killers, most first (by name where they kill as many)
    kinds = 0
    for (name in killer) order[++kinds] = name
    for (i = 2; i <= kinds; i++)
      for (j = i; j > 1 && (killer[order[j]] > killer[order[j - 1]] || (killer[order[j]] == killer[order[j - 1]] && order[j] < order[j - 1])); j--) {
        t = order[j]; order[j] = order[j - 1]; order[j - 1] = t
      }
    shownKinds = kinds < 10 ? kinds : 10
    printf "# killer\tWarrior\tWizard\tRanger\tRogue\n" > "'"$work"'/killers.dat"
    for (i = 1; i <= shownKinds; i++) {
      printf "%s", order[i] > "'"$work"'/killers.dat"
      for (k = 1; k <= 4; k++) printf "\t%d", byKiller[order[i], c[k]] > "'"$work"'/killers.dat"
      printf "\n" > "'"$work"'/killers.dat"
    }
    split("one two three four five six seven eight nine ten", number, " ")
    if (kinds > 10) title = "the ten that kill most, of " kinds
    else if (kinds == 1) title = "the only one that kills"
    else title = "the " number[kinds] " that kill"
    # the columns of the classes that died; the others by name ("Warrior, Wizard or Ranger")
    dying = ""; spared = ""; none = 0
    for (k = 1; k <= 4; k++)
      if (byClass[c[k]]) dying = dying " " (k + 1)
      else unhurt[++none] = shown[k]
    for (i = 1; i <= none; i++) spared = spared (i == 1 ? "" : i == none ? " or " : ", ") unhurt[i]
    printf "%d|%s|%s|%d|%s\n", deaths + 0, substr(dying, 2), spared, shownKinds, title > "'"$work"'/deaths.txt"
  }' "$table"
IFS='|' read -r deaths dying spared kinds killersTitle < "$work/deaths.txt"

common="set terminal svg size 900,520 dynamic font 'Liberation Sans,13' background rgb 'white' noenhanced
set datafile separator tab
set key outside right center vertical Left reverse samplen 3 spacing 1.3
set grid ytics lc rgb '#dddddd'
set border 3; set tics nomirror
classes = 'Warrior Wizard Ranger Rogue'
set style line 1 lc rgb '#b03a2e' lw 2.5
set style line 2 lc rgb '#2e86c1' lw 2.5
set style line 3 lc rgb '#229954' lw 2.5
set style line 4 lc rgb '#7d3c98' lw 2.5 dt (7,4)"

gnuplot << GP
$common
set output '$out/survival.svg'
set title "Characters still alive after each trip ($played, seeds $seed on$limit)"
set xlabel 'trips made (a trip: from leaving a town to arriving in one)'
set ylabel "$(shareLabel 'share of characters alive' "$survivalBottom")"
set yrange [$survivalBottom:$survivalTop]; set xrange [0:$trips]
set ytics $survivalBottom, $survivalTics, 100 format '%g%%'
plot for [k=2:5] '$work/survival.dat' using 1:k with lines ls (k-1) title word(classes, k-1)
GP

gnuplot << GP
$common
set terminal svg size 1100,560 dynamic font 'Liberation Sans,13' background rgb 'white' noenhanced
set output '$out/progress.svg'
set key below horizontal Left reverse samplen 3 width 0
set multiplot layout 1,2 title "How far characters get ($played$limit)"
set yrange [0:102]
set ytics 0, 25, 100 format '%g%%'
set title 'level reached, at least'
set xlabel 'level'
set ylabel 'share of characters'
plot for [k=2:5] '$work/levels.dat' using 1:k with lines ls (k-1) title word(classes, k-1)
set title 'story steps taken, at least (13: the story told to its end)'
set xlabel 'story step'
set ylabel "$(shareLabel 'share of characters' "$storyBottom")"
set yrange [$storyBottom:$storyTop]
set ytics $storyBottom, $storyTics, 100 format '%g%%'
set xrange [0:13]; set xtics 1
plot for [k=2:5] '$work/story.dat' using 1:k with steps ls (k-1) title word(classes, k-1)
unset multiplot
GP

if ((deaths > 0)); then
  died="$deaths of $total died"
  [[ -n $spared ]] && died+="; no $spared died"
  # only the classes that died are drawn, so that a class none of whose characters died has no
  # place in the legend
  deathPlots="for [s in '$dying'] '%s' using (column(int(s)))%s lc rgb colour(int(s)-1) title word(classes, int(s)-1)"
  # shellcheck disable=SC2059 # the plot is the format
  routePlot=$(printf "$deathPlots" "$work/routes.dat" "")
  # shellcheck disable=SC2059
  killerPlot=$(printf "$deathPlots" "$work/killers.dat" ":xtic(1)")
  empty=""
else
  died="none of $total died"
  killersTitle="none kills"
  routePlot="NaN notitle"
  killerPlot="NaN notitle"
  empty="set label 1 'no character died' at graph 0.5, 0.5 center; set xrange [0:1]; set yrange [0:1]; unset xtics; unset ytics"
fi
gnuplot << GP
$common
set terminal svg size 1100,600 dynamic font 'Liberation Sans,13' background rgb 'white' noenhanced
set output '$out/deaths.svg'
set key below horizontal Left reverse samplen 3 width 0
set multiplot layout 1,2 title "Where and to what characters die ($died)"
set style data histograms
set style histogram rowstacked
set style fill solid 0.85 border -1
set boxwidth 0.7
set ylabel 'deaths'
set yrange [0:*]
set bmargin 7
$empty
# the colours of the lines' styles, for the boxes (whose borders stay whole)
colour(k) = word('#b03a2e #2e86c1 #229954 #7d3c98', k)
set title 'by route'
# the routes' names in lines under their bars, in the order of routes.dat
set xtics ("the Woods\ntowards\nEclipse" 0, "the Woods\ntowards\nSafe Haven" 1, "the Abandon\nMines" 2, "the Goblin\nCaves" 3)
plot $routePlot
set xtics autofreq
set title 'by monster ($killersTitle)'
$( ((kinds > 5)) && echo "set xtics rotate by -30 left")
plot $killerPlot
unset multiplot
GP
# gnuplot 5.4 titles each plot's group in the SVG (what a pointer over it shows) with the last tic
# label written in lines ("the Goblin\nCaves") instead of the group's name: the name is put back
sed -E -i 's|<g id="([^"]+)" ><title>[^<]*\\n[^<]*</title>|<g id="\1" ><title>\1</title>|' "$out/deaths.svg"
echo "$out/survival.svg $out/progress.svg $out/deaths.svg from $total characters"
