#!/usr/bin/env bash
# Installs what is needed, then builds from nothing and runs the whole test suite twice: a normal
# build, and one with AddressSanitizer and UndefinedBehaviorSanitizer; then builds the Debian
# package and checks it (lintian, its files, and the program unpacked from it playing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "== Debian package"
bash tests/check-package.sh
