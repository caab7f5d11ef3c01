#!/usr/bin/env bash
# Builds the Debian package of the game from a clean build folder of its own (build-package/, or the
# folder given): an optimised build without the tests, with Debian's hardening flags, packed by
# CPack's DEB generator. Prints the path of the .deb on its last line; install it with
#   sudo apt install ./build-package/package/duskwander_*.deb
# The package names whoever makes it as its maintainer: DUSK_PACKAGE_MAINTAINER ("Name <address>"),
# else Debian's DEBFULLNAME and DEBEMAIL (as dch takes them), else the account that runs this at
# this machine. DUSK_HOMEPAGE and DUSK_SCREENSHOTS_URL, when set, give the package and the software
# centre a home page and the screenshots' place; the game has none of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
maintainer=${DUSK_PACKAGE_MAINTAINER:-}
if [[ -z $maintainer && -n ${DEBEMAIL:-} ]]; then
  if [[ $DEBEMAIL == *"<"* ]]; then
    maintainer=$DEBEMAIL
  else
    maintainer="${DEBFULLNAME:-$(id -un)} <$DEBEMAIL>"
  fi
fi
if [[ -z $maintainer ]]; then
  account=$(id -un)
  name=$(getent passwd "$account" | cut -d: -f5 | cut -d, -f1)
  maintainer="${name:-$account} <$account@$(hostname --fqdn 2>/dev/null || hostname)>"
fi
rm -rf "$build"
# Debian's flags for packages: fortified functions, stack protection, read-only relocations, bound now
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
{
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSK_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DDUSK_PACKAGE_MAINTAINER="$maintainer" -DDUSK_HOMEPAGE="${DUSK_HOMEPAGE:-}" \
    -DDUSK_SCREENSHOTS_URL="${DUSK_SCREENSHOTS_URL:-}"
  cmake --build "$build" -j2 --target duskwander sounds music dist-files
  (cd "$build" && cpack -G DEB)
} >&2
deb=$(find "$build/package" -maxdepth 1 -name 'duskwander_*.deb' -print -quit)
[[ -n $deb ]] || { echo "package.sh: CPack made no package" >&2; exit 1; }
realpath "$deb"
