#!/usr/bin/env bash
# Builds the Debian package of the game from the default preset's build folder (build/): the
# optimised build with Debian's hardening flags that scripts/play.sh plays and scripts/test.sh
# tests, so the package holds the very program the suite passed, and a game already built is not
# built again. Only what the package holds is built (not the tests); CPack's DEB generator packs
# it. Prints the path of the .deb on its last line; install it with
#   sudo apt install ./build/package/duskwander_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
{
  cmake --preset default
  cmake --build --preset default --target duskwander sounds music dist-files
  rm -rf build/package
  (cd build && cpack -G DEB)
} >&2
deb=$(find build/package -maxdepth 1 -name 'duskwander_*.deb' -print -quit)
[[ -n $deb ]] || { echo "package.sh: CPack made no package" >&2; exit 1; }
realpath "$deb"
