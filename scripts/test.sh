#!/usr/bin/env bash
# Installs what is needed, then builds from nothing and runs the whole test suite: the default
# build (optimised, with Debian's hardening flags) and its tests, the Debian package made from that
# build and checked (lintian, its files, and the program unpacked from it playing); then the build
# with AddressSanitizer and UndefinedBehaviorSanitizer and its tests (all but the few checks that
# are the same in every build, which the default build ran). Ends with the time of each step.
#
# The default build's tests and its package check mostly wait (on the game's timers, on Xvfb, on
# the accessibility bus, on lintian) while the sanitizer build keeps both cores busy: the two run
# side by side, and what the tests and the check printed follows, whole, when they have ended.
set -euo pipefail
cd "$(dirname "$0")/.."
steps=()
# step NAME COMMAND...: runs COMMAND and notes how long it took
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  steps+=("$(printf '%-24s %5d s' "$name" $((SECONDS - start)))")
}
# beside NAME COMMAND...: a step run in the background, its output kept in a file
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
beside=()
beside() {
  local name=$1 file=$logs/${#beside[@]}
  shift
  beside+=("$name")
  (
    start=$SECONDS
    status=0
    "$@" >"$file.out" 2>&1 || status=$?
    echo "$status $((SECONDS - start))" >"$file.end"
  ) &
}
# await: waits for the steps beside, prints what each printed and fails if one failed
await() {
  wait
  local k failed=0 status took
  for k in "${!beside[@]}"; do
    echo "== ${beside[$k]}"
    cat "$logs/$k.out"
    read -r status took <"$logs/$k.end"
    steps+=("$(printf '%-24s %5d s   (beside the sanitizer build)' "${beside[$k]}" "$took")")
    [[ $status == 0 ]] || { echo "== ${beside[$k]} failed (status $status)"; failed=1; }
  done
  beside=()
  return $failed
}

step "install" bash scripts/install-deps.sh
# Built from nothing, the GCC build compiles its files in batches (CMake's unity build): far fewer
# passes over the Qt headers. The presets alone compile file by file, for quick rebuilds.
step "default: configure" cmake --preset default -DCMAKE_UNITY_BUILD=ON
step "default: build" cmake --build --preset default
beside "default: tests, package" bash -c 'ctest --preset default && bash tests/check-package.sh'
step "asan: configure" cmake --preset asan
step "asan: build" cmake --build --preset asan
await
step "asan: tests" ctest --preset asan
echo "== time of each step"
printf '%s\n' "${steps[@]}"
printf '%-24s %5d s\n' "all" "$SECONDS"
