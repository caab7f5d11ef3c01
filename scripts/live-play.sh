#!/usr/bin/env bash
# Plays the game through its real widgets in the real event loop, with random clicks, keys and
# late answers to Qt's own dialogs while the travel timer runs by a fast clock:
# scripts/live-play.sh [SECONDS [SEED]] (half an hour and seed 1 by default). Builds the live player
# in the default preset's build first. On a failure it prints the seed and the last actions.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
seed=${2:-1}
cmake --preset default >/dev/null
cmake --build --preset default --target dusk-liveplay
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} SDL_AUDIODRIVER=dummy
exec build/dusk-liveplay --seed "$seed" --seconds "$seconds" --require-variety
