#!/usr/bin/env bash
# The balance of the rules, measured and drawn: plays CHARACTERS characters of each class with
# dusk-balance (from SEED, at most TRIPS trips each), keeps the table in docs/balance/characters.tsv
# and draws three figures from it with gnuplot into docs/balance/:
#   survival.svg  the share of characters still alive after each trip, by class
#   progress.svg  the level reached and how far into the story, by class
#   deaths.svg    where characters die (route) and to what (monster)
#
#   bash scripts/plots.sh [CHARACTERS [SEED [TRIPS]]]     (default 1000 1 30)
#
# gnuplot (Debian's gnuplot-nox) is installed when missing; it is a tool of this script, not of the game.
set -euo pipefail
cd "$(dirname "$0")/.."
characters=${1:-1000}
seed=${2:-1}
trips=${3:-30}
out=docs/balance
mkdir -p "$out"

if ! command -v gnuplot > /dev/null; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends gnuplot-nox
fi
if [ ! -x build/dusk-balance ]; then
  bash scripts/install-deps.sh
  cmake --preset default > /dev/null
fi
cmake --build --preset default --target dusk-balance > /dev/null

build/dusk-balance --characters "$characters" --seed "$seed" --trips "$trips" > "$out/characters.tsv"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
classes="warrior wizard ranger rogue"

# survival: for each trip t, the share of each class's characters not dead by the end of trip t (a
# character dies on the trip it set out on last)
awk -F'\t' -v trips="$trips" 'NR > 1 {
    n[$1]++
    if ($8 == "dead") died[$1, $3]++
  }
  END {
    printf "trip warrior wizard ranger rogue\n"
    split("warrior wizard ranger rogue", c, " ")
    for (t = 0; t <= trips; t++) {
      printf "%d", t
      for (k = 1; k <= 4; k++) { gone[c[k]] += died[c[k], t]; printf " %.4f", n[c[k]] ? 1 - gone[c[k]] / n[c[k]] : 0 }
      printf "\n"
    }
  }' "$out/characters.tsv" > "$work/survival.dat"

# progress: the share of each class reaching at least each level, and at least each story step
awk -F'\t' 'NR > 1 { n[$1]++; level[$1, $4]++; story[$1, $5]++; if ($4 > top) top = $4 }
  END {
    split("warrior wizard ranger rogue", c, " ")
    printf "level warrior wizard ranger rogue\n" > "'"$work"'/levels.dat"
    for (l = 1; l <= top; l++) {
      printf "%d", l > "'"$work"'/levels.dat"
      for (k = 1; k <= 4; k++) { s = 0; for (m = l; m <= top; m++) s += level[c[k], m]; printf " %.4f", n[c[k]] ? s / n[c[k]] : 0 > "'"$work"'/levels.dat" }
      printf "\n" > "'"$work"'/levels.dat"
    }
    printf "step warrior wizard ranger rogue\n" > "'"$work"'/story.dat"
    for (t = 0; t <= 13; t++) {
      printf "%d", t > "'"$work"'/story.dat"
      for (k = 1; k <= 4; k++) { s = 0; for (m = t; m <= 13; m++) s += story[c[k], m]; printf " %.4f", n[c[k]] ? s / n[c[k]] : 0 > "'"$work"'/story.dat" }
      printf "\n" > "'"$work"'/story.dat"
    }
  }' "$out/characters.tsv"

# deaths: by route and by killer (the ten that kill most), counted per class
awk -F'\t' 'NR > 1 && $8 == "dead" { route[$9]++; byRoute[$9, $1]++; killer[$11]++; byKiller[$11, $1]++ }
  END {
    split("warrior wizard ranger rogue", c, " ")
    printf "route warrior wizard ranger rogue\n" > "'"$work"'/routes.dat"
    split("woods-to-eclipse woods-to-safe-haven abandon-mines goblin-caves", r, " ")
    for (i = 1; i <= 4; i++) {
      printf "%s", r[i] > "'"$work"'/routes.dat"
      for (k = 1; k <= 4; k++) printf " %d", byRoute[r[i], c[k]] > "'"$work"'/routes.dat"
      printf "\n" > "'"$work"'/routes.dat"
    }
    for (name in killer) printf "%d %s\n", killer[name], name > "'"$work"'/killers.txt"
    for (name in killer) for (k = 1; k <= 4; k++) n[name, k] = byKiller[name, c[k]] + 0
    printf "killer warrior wizard ranger rogue\n" > "'"$work"'/killers.dat"
    close("'"$work"'/killers.txt")
    cmd = "sort -rn \"'"$work"'/killers.txt\" | head -n 10"
    while ((cmd | getline l) > 0) {
      split(l, f, " ")
      printf "%s", f[2] > "'"$work"'/killers.dat"
      for (k = 1; k <= 4; k++) printf " %d", n[f[2], k] > "'"$work"'/killers.dat"
      printf "\n" > "'"$work"'/killers.dat"
    }
  }' "$out/characters.tsv"
touch "$work/killers.dat"

total=$(($(wc -l < "$out/characters.tsv") - 1))
common="set terminal svg size 900,520 dynamic font 'Liberation Sans,13' background rgb 'white' noenhanced
set key top right box opaque
set grid ytics lc rgb '#dddddd'
set border 3; set tics nomirror
set style line 1 lc rgb '#b03a2e' lw 2.5
set style line 2 lc rgb '#2e86c1' lw 2.5
set style line 3 lc rgb '#229954' lw 2.5
set style line 4 lc rgb '#7d3c98' lw 2.5"

gnuplot <<GP
$common
set output '$out/survival.svg'
set title "Characters still alive after each trip ($characters of each class, seeds $seed on, at most $trips trips)"
set xlabel 'trips made (a trip: from leaving a town to arriving in one)'
set ylabel 'share of characters alive'
set yrange [0:1.02]; set xrange [0:$trips]
set format y '%.0f%%'; set ytics ('0%%' 0, '25%%' 0.25, '50%%' 0.5, '75%%' 0.75, '100%%' 1)
plot for [k=2:5] '$work/survival.dat' using 1:k with lines ls (k-1) title columnheader(k)
GP

gnuplot <<GP
$common
set terminal svg size 1100,520 dynamic font 'Liberation Sans,13' background rgb 'white' noenhanced
set output '$out/progress.svg'
set multiplot layout 1,2 title "How far characters get ($characters of each class, at most $trips trips)"
set ylabel 'share of characters'
set yrange [0:1.02]
set ytics ('0%%' 0, '25%%' 0.25, '50%%' 0.5, '75%%' 0.75, '100%%' 1)
set title 'level reached, at least'
set xlabel 'level'
plot for [k=2:5] '$work/levels.dat' using 1:k with lines ls (k-1) title columnheader(k)
set title 'story steps taken, at least (13: the story told to its end)'
set xlabel 'story step'
set xrange [0:13]; set xtics 1
plot for [k=2:5] '$work/story.dat' using 1:k with steps ls (k-1) title columnheader(k)
unset multiplot
GP

gnuplot <<GP
$common
set terminal svg size 1100,560 dynamic font 'Liberation Sans,13' background rgb 'white' noenhanced
set output '$out/deaths.svg'
set multiplot layout 1,2 title "Where and to what characters die ($total played)"
set style data histograms
set style histogram rowstacked
set style fill solid 0.85 border -1
set boxwidth 0.7
set ylabel 'deaths'
set yrange [0:*]
set xtics rotate by -30 left
set title 'by route'
plot for [k=2:5] '$work/routes.dat' using k:xtic(1) ls (k-1) title columnheader(k)
set title 'by monster (the ten that kill most)'
plot for [k=2:5] '$work/killers.dat' using k:xtic(stringcolumn(1)) ls (k-1) title columnheader(k)
unset multiplot
GP
echo "$out/survival.svg $out/progress.svg $out/deaths.svg from $total characters"
