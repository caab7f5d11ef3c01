#!/usr/bin/env bash
# The README's pictures can still be made: the screenshot script plays through to the end and
# leaves a PNG of each screen it names.
#   check-screenshots.sh GAME SCRIPT
set -euo pipefail
game=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$game" --script "$script"
status=0
for name in $(sed -n 's/^snap [A-Za-z0-9]* \(.*\)$/\1/p' "$script"); do
  if [ "$(head -c 8 "$name" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "no picture $name" >&2
    status=1
  fi
done
exit $status
