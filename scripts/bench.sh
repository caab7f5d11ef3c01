#!/usr/bin/env bash
# The foundation's speed in one run, side by side: the game's time from its start to its first
# screen against a minimal Qt Widgets program built in the same tree (and the ratio), the peak
# memory of both, the time a click and a tick take (median and 99th percentile), the start of a new piece of
# music, and the script mode's commands per second.
#   bash scripts/bench.sh [BUILD_FOLDER [dusk-bench options: --runs N --clicks N --ticks N --steps N]]
# The build folder (default: build, the default preset's) is configured with the benchmarks, which
# a build leaves out unless asked for (DUSK_BENCH).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
if [ "$build" = build ]; then
  cmake --preset default -DDUSK_BENCH=ON >/dev/null
elif [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DDUSK_BENCH=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSK_BENCH=ON >/dev/null
fi
if ! built=$(cmake --build "$build" -j2 --target duskwander dusk-bench dusk-minimal sounds music 2>&1); then
  echo "$built" >&2
  exit 1
fi
# without a display both programs draw offscreen, alike
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then export QT_QPA_PLATFORM=offscreen; fi
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi
# SDL's disk driver (the music figure) and the offscreen platform say what they are on standard error
"$build/dusk-bench" --game "$build/duskwander" --minimal "$build/dusk-minimal" "$@" \
  2> >(grep -v -E '^CRITICAL:|does not support|no-such-wave' >&2)
