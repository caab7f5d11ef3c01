#!/usr/bin/env bash
# The Debian package, end to end: it builds (scripts/package.sh), lintian finds no error in it, it
# holds every file in Debian's places for a game, it depends on what the program loads, its
# versions agree, and the program unpacked from it (dpkg-deb -x) plays: from a script, and for real
# with its sound found in the unpacked share/games/duskwander. The menu entry, the AppStream
# metadata and the manual page are validated as they are packed.
#   bash tests/check-package.sh [DEB]   (without DEB, scripts/package.sh builds one)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-}
# The package names whoever makes it; this check's own package names the check, at an address
# that cannot exist (the .invalid domain is reserved for that).
export DUSK_PACKAGE_MAINTAINER=${DUSK_PACKAGE_MAINTAINER:-"Duskwander package check <package-check@duskwander.invalid>"}
if [[ -z $deb ]]; then
  deb=$(bash "$root/scripts/package.sh" | tail -n 1)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
# check WHAT COMMAND...: runs COMMAND and counts it as passed, or says WHAT failed
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $what"
    failed=$((failed + 1))
  fi
}
echo "== package $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

echo "== lintian"
lintian_ok=true
lintian_out=$(lintian --fail-on error --display-info --tag-display-limit 0 "$deb") || lintian_ok=false
[[ -z $lintian_out ]] || echo "$lintian_out"
check "lintian reports no error" $lintian_ok
# the package is made from the default build, which has Debian's hardening flags: lintian finds
# unfortified functions, writable relocations, late binding or a program that is not PIE
check "lintian finds the program hardened" test -z "$(grep -o 'hardening-[a-z-]*' <<<"$lintian_out")"

echo "== files"
tree=$work/tree
dpkg-deb -x "$deb" "$tree"
app=org.duskwander.duskwander
for file in usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/duskwander.svg \
            usr/share/doc/duskwander/copyright usr/share/doc/duskwander/changelog.gz \
            usr/share/man/man6/duskwander.6.gz; do
  check "the package holds $file" test -s "$tree/$file"
done
check "the command is usr/games/duskwander" test -x "$tree/usr/games/duskwander"
data=$tree/usr/share/games/duskwander
count() { find "$1" -name "$2" 2>/dev/null | wc -l; }
check "32 sound effects in share/games/duskwander/sound" test "$(count "$data/sound" '*.wav')" = 32
check "6 pieces of music in share/games/duskwander/music" test "$(count "$data/music" '*.mid')" = 6
# The width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$tree/usr/share/icons/hicolor/${size}x${size}/apps/duskwander.png
  check "a ${size}x${size} icon" test "$(png_size "$icon" 2>/dev/null)" = "${size}x${size}"
done

echo "== dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//')
# found by dpkg-shlibdeps, then the soundfont, and the libraries the sound thread opens itself
for needed in libqt6widgets6 libqt6svg6 timgm6mb-soundfont fonts-liberation2; do
  check "a dependency on $needed" grep -qxF "$needed" <<<"$names"
done
for soname in $(grep -o '"lib[A-Za-z0-9_.-]*\.so\.[0-9]*"' "$root/src/sound/sdlsound.h" | tr -d '"'); do
  owner=$(dpkg -S "*/$soname" 2>/dev/null | head -n 1 | cut -d: -f1)
  check "a dependency on ${owner:-the package of $soname}, which the sound thread opens" grep -qxF "${owner:-?}" <<<"$names"
done

echo "== versions"
version=$(dpkg-deb -f "$deb" Version)
zcat "$tree/usr/share/doc/duskwander/changelog.gz" >"$work/changelog"
check "the program's --version is the package's $version" \
  test "$("$tree/usr/games/duskwander" --version)" = "Duskwander $version"
check "the changelog's newest entry is the package's $version" \
  test "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version"
check "the metainfo's newest release is the package's $version" \
  test "$(grep -o -m 1 '<release version="[^"]*"' "$tree/usr/share/metainfo/$app.metainfo.xml" | cut -d'"' -f2)" = "$version"
check "the manual page is the package's $version" \
  test "$(zcat "$tree/usr/share/man/man6/duskwander.6.gz" | sed -n 's/^\.TH .*"Duskwander \([^"]*\)".*/\1/p')" = "$version"

echo "== addresses"
# The game has no web site and no address of its own: the package names only its maker, and links
# to a home page and screenshots only where its maker gives them (here none).
check "the package's maintainer is whoever made it" test "$(dpkg-deb -f "$deb" Maintainer)" = "$DUSK_PACKAGE_MAINTAINER"
check "the changelog names whoever made the package" \
  test "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$DUSK_PACKAGE_MAINTAINER"
check "the package names no home page" test -z "$(dpkg-deb -f "$deb" Homepage)"
check "the metadata names no home page and no screenshots" \
  test -z "$(grep -E '<url|<screenshot' "$tree/usr/share/metainfo/$app.metainfo.xml")"
texts=$(cat "$tree/usr/share/metainfo/$app.metainfo.xml" "$tree/usr/share/applications/$app.desktop" \
            "$tree/usr/share/doc/duskwander/copyright" "$work/changelog"; dpkg-deb -f "$deb"
        zcat "$tree/usr/share/man/man6/duskwander.6.gz")
check "no address on a domain of the game's name, nor a made-up one ($(grep -oE '[a-z0-9.-]*(duskwander\.(org|com|net)|example\.(org|com|net))' <<<"$texts" | sort -u | tr '\n' ' '))" \
  test -z "$(grep -E 'duskwander\.(org|com|net)|example\.(org|com|net)' <<<"$texts")"
# Given a home page and the screenshots' place, the metadata links them, and still validates.
links=$work/links
cmake -S "$root" -B "$links" -DDUSK_TESTS=OFF -DDUSK_HOMEPAGE="https://games.example.net/duskwander?from=a&to=b" \
  -DDUSK_SCREENSHOTS_URL=https://games.example.net/duskwander/shots/ >/dev/null
check "a home page given is the metadata's" \
  grep -qF '<url type="homepage">https://games.example.net/duskwander?from=a&amp;to=b</url>' "$links/dist/$app.metainfo.xml"
check "the screenshots given are the metadata's" \
  test "$(grep -c '>https://games.example.net/duskwander/shots/[a-z]*\.png</image>' "$links/dist/$app.metainfo.xml")" = 4
check "the metadata with links validates" appstreamcli validate --no-net --pedantic "$links/dist/$app.metainfo.xml"

echo "== menu entry, metadata, manual page"
check "desktop-file-validate" desktop-file-validate "$tree/usr/share/applications/$app.desktop"
check "the menu entry is in Game;RolePlaying;" grep -qx 'Categories=Game;RolePlaying;' "$tree/usr/share/applications/$app.desktop"
check "appstreamcli validate" appstreamcli validate --no-net --pedantic "$tree/usr/share/metainfo/$app.metainfo.xml"
check "appstreamcli validate-tree" appstreamcli validate-tree --no-net "$tree"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$tree/usr/share/man/man6/duskwander.6.gz" 2>&1 >/dev/null)
check "the manual page formats without a warning ($man_warnings)" test -z "$man_warnings"

echo "== the unpacked program plays"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
game=$tree/usr/games/duskwander
out=$(cd "$work" && "$game" --script "$root/tests/package/installed.script")
echo "$out"
for line in "cselect.version caption=\"v $version\" visible=1 enabled=1" \
            "filedialog kind=open folder=\"$HOME/Documents/Duskwander\" name=\"*.rpg\" filter=\"*.rpg\" extension=\"\" overwrite-prompt=0" \
            'Cview "Brak" modal=0'; do
  check "the installed game's script printed: $line" grep -qxF "$line" <<<"$out"
done

# Played for real (the start screen plays a flute as it opens), with SDL writing what would go to
# the speakers into a file: the sound must be found in the unpacked share/games/duskwander. The
# same program with that folder moved away must miss it beside itself, so the first run proves the
# lookup. Each play lasts until it has shown what it must (at most 20 seconds, for a busy machine).
loudest() { od -An -v -td2 -w2 "$1" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'; }
loud() { test "$(loudest "$1")" -gt 1000; }
said_missing() { grep -q "cannot play" "$1.err"; }
play_until() { # CAPTURE DONE: plays until DONE CAPTURE holds; what SDL wrote is in CAPTURE, standard error in CAPTURE.err
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$1 "$game" 2>"$1.err" &
  local pid=$! tries
  touch "$1"
  for ((tries = 0; tries < 80; tries++)); do
    "$2" "$1" && break
    sleep 0.25
  done
  sleep 0.5 # what comes with it
  kill "$pid" 2>/dev/null || true
  wait "$pid" || true
}
play_until "$work/heard.raw" loud
echo "loudest sample $(loudest "$work/heard.raw"); standard error: $(cat "$work/heard.raw.err")"
check "the unpacked game plays its sound" loud "$work/heard.raw"
check "the unpacked game misses nothing" test -z "$(grep -E 'cannot play|missing' "$work/heard.raw.err")"
mv "$data" "$work/moved"
play_until "$work/missed.raw" said_missing
mv "$work/moved" "$data"
echo "with its data moved away: loudest sample $(loudest "$work/missed.raw"); standard error: $(cat "$work/missed.raw.err")"
check "without its data the game is silent" test "$(loudest "$work/missed.raw")" = 0
check "without its data the game says what it missed" grep -q "cannot play $tree/usr/games/sound/flute" "$work/missed.raw.err"

echo "package check: $passed passed, $failed failed"
((failed == 0))
