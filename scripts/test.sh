#!/usr/bin/env bash
# Installs what is needed, then builds from nothing and runs the whole test suite: the default
# build (optimised, with Debian's hardening flags) and its tests, the Debian package made from that
# build and checked (lintian, its files, and the program unpacked from it playing); then the build
# with AddressSanitizer and UndefinedBehaviorSanitizer and its tests (all but the few checks that
# are the same in every build, which the default build ran). Ends with the time of each step.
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
step "install" bash scripts/install-deps.sh
# Built from nothing, the GCC build compiles its files in batches (CMake's unity build): far fewer
# passes over the Qt headers. Clang gains nothing by it, and the presets alone compile file by file,
# for quick rebuilds.
for preset in default asan; do
  unity=()
  [[ $preset == default ]] && unity=(-DCMAKE_UNITY_BUILD=ON)
  step "$preset: configure" cmake --preset "$preset" "${unity[@]}"
  step "$preset: build" cmake --build --preset "$preset"
  step "$preset: tests" ctest --preset "$preset"
  if [[ $preset == default ]]; then
    step "default: package" bash tests/check-package.sh
  fi
done
echo "== time of each step"
printf '%s\n' "${steps[@]}"
printf '%-24s %5d s\n' "all" "$SECONDS"
