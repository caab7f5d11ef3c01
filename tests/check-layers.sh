#!/usr/bin/env bash
# The rooms of src/ are layered one way: each folder may include only itself and the folders below it.
#   core <- system <- widgets <- sound, access, pictures <- game
#        <- screens, towns, expedition, shop, testpanel <- app
# Prints every #include that points upward or sideways and fails when there is one.
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
declare -A below=(
  [core]=""
  [system]="core"
  [widgets]="core system"
  [sound]="core system widgets"
  [access]="core system widgets"
  [pictures]="core system widgets"
  [game]="core system widgets sound access pictures"
  [screens]="core system widgets sound access pictures game"
  [towns]="core system widgets sound access pictures game"
  [expedition]="core system widgets sound access pictures game"
  [shop]="core system widgets sound access pictures game"
  [testpanel]="core system widgets sound access pictures game"
  [app]="core system widgets sound access pictures game screens towns expedition shop testpanel"
)
bad=0
for dir in "$src"/*/; do
  layer=$(basename "$dir")
  if [[ -z ${below[$layer]+set} ]]; then
    echo "src/$layer is not a known layer: add it to $(basename "$0")"
    bad=1
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include *"(\.\.\/)*([A-Za-z_]+)\/.*/\2/' <<<"$hit")
    [[ $target == "$layer" ]] && continue
    if [[ " ${below[$layer]} " != *" $target "* ]]; then
      echo "${file#"$src"/}: includes $target/, which does not lie below $layer/"
      bad=1
    fi
  done < <(grep -rHE '#include *"(\.\./)*[A-Za-z_]+/' "$dir" --include='*.h' --include='*.cpp' || true)
done
if [[ $bad -ne 0 ]]; then exit 1; fi
echo "layers: every include points down"
