#!/usr/bin/env bash
# Plays Duskwander as a blind player would: the Orca screen reader, headless, speaking through
# speech-dispatcher into a file, and the game driven by keys alone, from a new character to a won
# fight and back to town (tests/speech/orca_play.py decides each key from what Orca said). Prints
# what Orca said at each step and fails when a fight's messages or a story text were not spoken.
#
#   bash scripts/orca-play.sh [BUILD_FOLDER [OUT_FOLDER]]
#
# Needs, beyond what scripts/install-deps.sh installs (Debian 12):
#   apt-get install --no-install-recommends orca speech-dispatcher speech-dispatcher-espeak-ng \
#     espeak-ng at-spi2-core dbus python3-gi gir1.2-atspi-2.0 xvfb xdotool
# Everything runs in a private session: its own X display, session bus, accessibility bus, runtime
# folder and home, so nothing of the desktop it runs on is touched.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${2:-$build/orca-play}
game=$build/duskwander
[ -x "$game" ] || { echo "orca-play: no game at $game (build it first)" >&2; exit 2; }
for tool in orca speech-dispatcher Xvfb xdotool dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || { echo "orca-play: $tool is missing (see the packages at the top of $0)" >&2; exit 2; }
done

rm -rf "$out"
mkdir -p "$out"/{home,run,speechd/modules,orca}
chmod 700 "$out/run"
# speech-dispatcher with one output module that writes every utterance into spoken.txt, a line each
cat >"$out/speechd/modules/tofile.conf" <<EOF
GenericExecuteSynth "printf %s \'\$DATA\' >> $out/spoken.txt; echo >> $out/spoken.txt"
GenericCmdDependency "espeak-ng"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
EOF
cat >"$out/speechd/speechd.conf" <<EOF
AddModule "tofile" "sd_generic" "tofile.conf"
DefaultModule "tofile"
AudioOutputMethod "libao"
EOF
echo "default_driver=null" >"$out/home/.libao" # no sound device: speech-dispatcher would stop
: >"$out/spoken.txt"

display=
for n in $(seq 77 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "orca-play: no free X display" >&2; exit 2; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
# at the end, everything this run started: the display, and whatever runs from the run's folder
# (speech-dispatcher, the accessibility bus, Orca, the game), each by its own process id
finish() {
  for pid in $(pgrep -f -- "$out/" || true) $(pgrep -f -- "$game" || true) $xvfb; do
    [ "$pid" != $$ ] && kill "$pid" 2>/dev/null || true
  done
}
trap finish EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

status=0
env -i PATH="$PATH" HOME="$out/home" XDG_RUNTIME_DIR="$out/run" DISPLAY="$display" LANG=C.UTF-8 \
  dbus-run-session -- bash -c '
    set -u
    out=$1 game=$2 driver=$3
    # the accessibility bus switched on, as a desktop does when its screen reader starts
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
    speech-dispatcher -s -C "$out/speechd" -t 0 -P "$out/speechd.pid" >"$out/speechd.log" 2>&1 &
    sleep 1
    orca --replace -u "$out/orca" -d braille --debug-file="$out/orca-debug.txt" >"$out/orca.log" 2>&1 &
    orca=$!
    /usr/bin/python3 "$driver" --game "$game" --spoken "$out/spoken.txt" --transcript "$out/transcript.txt"
    status=$?
    kill $orca 2>/dev/null
    exit $status
  ' bash "$out" "$game" "$here/tests/speech/orca_play.py" || status=$?
cat "$out/transcript.txt" 2>/dev/null || true
exit $status
