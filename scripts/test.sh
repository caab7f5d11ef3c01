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
# for quick rebuilds. It is the build that is packed, and the package strips the debug information:
# here it has line tables only (-g1, so a stack still names file and line), which takes a fifth less
# time; the preset alone keeps full debug information for a developer's debugger.
step "default: configure" cmake --preset default -DCMAKE_UNITY_BUILD=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
step "default: build" cmake --build --preset default
step "default: tests" ctest --preset default
# The package check mostly waits (the unpacked game playing its sound, lintian on one core), so it
# runs beside the sanitizer build, which has build-asan/ to itself; what it prints is shown when it
# has ended.
package_log=$(mktemp)
package_took=$(mktemp)
(
  start=$SECONDS
  status=0
  bash tests/check-package.sh || status=$?
  echo $((SECONDS - start)) >"$package_took"
  exit $status
) >"$package_log" 2>&1 &
package=$!
trap 'kill "$package" 2>/dev/null || true; rm -f "$package_log" "$package_took"' EXIT
step "asan: configure" cmake --preset asan
step "asan: build" cmake --build --preset asan
package_status=0
wait "$package" || package_status=$?
echo "== default: package (beside the asan build)"
cat "$package_log"
((package_status == 0)) || { echo "the package check failed"; exit "$package_status"; }
steps+=("$(printf '%-24s %5d s' "default: package" "$(cat "$package_took")") (beside the asan build)")
step "asan: tests" ctest --preset asan
echo "== time of each step"
printf '%s\n' "${steps[@]}"
printf '%-24s %5d s\n' "all" "$SECONDS"
