#!/usr/bin/env bash
# Builds the Debian package of the game from a clean build folder of its own (build-package/, or the
# folder given): an optimised build without the tests, with Debian's hardening flags, packed by
# CPack's DEB generator. Prints the path of the .deb on its last line; install it with
#   sudo apt install ./build-package/package/duskwander_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
rm -rf "$build"
# Debian's flags for packages: fortified functions, stack protection, read-only relocations, bound now
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
{
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSK_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
  cmake --build "$build" -j2 --target duskwander sounds music dist-files
  (cd "$build" && cpack -G DEB)
} >&2
deb=$(find "$build/package" -maxdepth 1 -name 'duskwander_*.deb' -print -quit)
[[ -n $deb ]] || { echo "package.sh: CPack made no package" >&2; exit 1; }
realpath "$deb"
