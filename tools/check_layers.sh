#!/usr/bin/env bash
# Each folder of src/ uses only itself and the folders below it, in this order
# (lowest first). Prints every include that points up or sideways; exit 1 if any.
set -euo pipefail
cd "$(dirname "$0")/../src"
order=(platform state present play screens app main)

rank() {
    local i
    for i in "${!order[@]}"; do
        [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

bad=0
for folder in *; do
    [ -d "$folder" ] || continue
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        echo "src/$folder: not in the layer order (${order[*]})"
        bad=1
        continue
    fi
    while IFS=: read -r file line text; do
        target=$(sed -n 's/^#include "\([^/"]*\)\/.*/\1/p' <<<"$text")
        [ -n "$target" ] || continue
        used=$(rank "$target")
        if [ "$used" -lt 0 ] || [ "$used" -gt "$own" ]; then
            echo "src/$file:$line: $folder uses $target: $text"
            bad=1
        fi
    done < <(grep -rn '^#include "' "$folder" || true)
done
exit "$bad"
