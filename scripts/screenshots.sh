#!/usr/bin/env bash
# Remakes the README's pictures (docs/screenshots/*.png) with the script mode's snap: the start
# screen, the character view, Safe Haven, the shop and a fight.
#   bash scripts/screenshots.sh [FOLDER]   (default: docs/screenshots)
# Builds the game in the default preset's build first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
folder=$(realpath -m "${1:-docs/screenshots}")
cmake --preset default >/dev/null
cmake --build --preset default --target duskwander sounds music >/dev/null
mkdir -p "$folder"
cd "$folder"
QT_QPA_PLATFORM=offscreen "$root/build/duskwander" --script "$root/docs/screenshots/screenshots.script"
ls -1 "$folder"/*.png
