#!/usr/bin/env bash
# Installs the Debian 12 packages that build, run and test Duskwander (through sudo when not root).
# scripts/orca-play.sh, run on its own, needs the screen reader and its speech besides:
#   orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng xdotool (--no-install-recommends)
set -euo pipefail
packages=(
  cmake g++ ninja-build pkg-config            # build (GCC makes the default build, the one packed)
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev # windows, dialogs, pictures (uic, moc, rcc)
  libsdl2-mixer-dev timgm6mb-soundfont        # sound effects, and MIDI music through FluidSynth
  libfluidsynth-dev                           # the one synthesiser the music plays through
  abcmidi                                     # turns the music's ABC notation into MIDI
  fonts-liberation2                           # Times New Roman and Arial metrics
  libgtest-dev                                # tests
  xvfb x11-utils xdotool                      # real windows on a virtual display (Xvfb, xwininfo), keys
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0 # the window played by a screen reader's means: the accessibility bus
  clang lld libclang-rt-14-dev                # the sanitizer build (Clang), the linker of both, libFuzzer
  dpkg-dev file gzip                          # the Debian package: dpkg-shlibdeps, dpkg-buildflags
  lintian desktop-file-utils appstream man-db # and its checks
)
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
