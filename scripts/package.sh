#!/usr/bin/env bash
# Builds the Debian package of the game from the default preset's build folder (build/): the
# optimised build with Debian's hardening flags that scripts/play.sh plays and scripts/test.sh
# tests, so the package holds the very program the suite passed, and a game already built is not
# built again. Only what the package holds is built (not the tests); CPack's DEB generator packs
# it. Prints the path of the .deb on its last line; install it with
#   sudo apt install ./build/package/duskwander_*.deb
# The package names whoever makes it as its maintainer: DUSK_PACKAGE_MAINTAINER ("Name <address>"),
# else Debian's DEBFULLNAME and DEBEMAIL (as dch takes them), else the account that runs this at
# this machine. DUSK_HOMEPAGE and DUSK_SCREENSHOTS_URL, when set, give the package and the software
# centre a home page and the screenshots' place; the game has none of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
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
{
  cmake --preset default -DDUSK_PACKAGE_MAINTAINER="$maintainer" -DDUSK_HOMEPAGE="${DUSK_HOMEPAGE:-}" \
    -DDUSK_SCREENSHOTS_URL="${DUSK_SCREENSHOTS_URL:-}"
  cmake --build --preset default --target duskwander sounds music dist-files
  rm -rf build/package
  (cd build && cpack -G DEB)
} >&2
deb=$(find build/package -maxdepth 1 -name 'duskwander_*.deb' -print -quit)
[[ -n $deb ]] || { echo "package.sh: CPack made no package" >&2; exit 1; }
realpath "$deb"
