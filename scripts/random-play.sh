#!/usr/bin/env bash
# Plays the game with random legal actions: scripts/random-play.sh [ACTIONS [SEED]] (a million
# actions and seed 1 by default). Builds the random player in the default preset's build first, and
# ends with the actions per second. On a failure it prints the seed and the last actions, and the
# command that replays it exactly.
set -euo pipefail
cd "$(dirname "$0")/.."
actions=${1:-1000000}
seed=${2:-1}
cmake --preset default >/dev/null
cmake --build --preset default --target dusk-randomplay
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
exec build/dusk-randomplay --seed "$seed" --actions "$actions" --saves tests/fuzz/corpus
