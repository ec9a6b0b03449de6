#!/usr/bin/env bash
# Each folder of src/ includes only from the folders it may use (the table
# below, as the README's "For developers" states it). Prints every include
# that points elsewhere; exit 1 if any.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The game (state to app) sees the machine alone; the pieces around the
# machine (sound, picture, session) see only the machine; the hosts see those
# four; keep (the desktop's kept files) sees the machine and sessions; main
# joins a host to the game and may use everything.
declare -A may_use=(
    [machine]="machine"
    [sound]="machine sound"
    [picture]="machine picture"
    [session]="machine session"
    [keep]="machine session keep"
    [hosts]="machine sound picture session hosts"
    [state]="machine state"
    [present]="machine state present"
    [play]="machine state present play"
    [screens]="machine state present play screens"
    [app]="machine state present play screens app"
    [main]="machine sound picture session keep hosts state present play screens app main"
)
# Within hosts/, each host is a room of its own: only the desktop host uses
# its process's pieces.
declare -A host_may_use=(
    [headless]="headless"
    [web]="web"
    [desktop]="desktop"
    [sdl]="sdl desktop"
)

allowed() {
    local word
    for word in $1; do [ "$word" = "$2" ] && return 0; done
    return 1
}

bad=0
for folder in *; do
    [ -d "$folder" ] || continue
    if [ -z "${may_use[$folder]+set}" ]; then
        echo "src/$folder: not in the layer table of tools/check_layers.sh"
        bad=1
        continue
    fi
    while IFS=: read -r file line text; do
        target=$(sed -n 's/^#include "\([^"]*\)".*/\1/p' <<<"$text")
        [ -n "$target" ] || continue
        top=${target%%/*}
        if [ "$top" = "$target" ] || ! allowed "${may_use[$folder]}" "$top"; then
            echo "src/$file:$line: $folder may not use $top: $text"
            bad=1
            continue
        fi
        if [ "$folder" = hosts ] && [ "$top" = hosts ]; then
            from_host=$(cut -d/ -f2 <<<"$file")
            to_host=$(cut -d/ -f2 <<<"$target")
            if [ -z "${host_may_use[$from_host]+set}" ]; then
                echo "src/hosts/$from_host: not in the host table of tools/check_layers.sh"
                bad=1
            elif ! allowed "${host_may_use[$from_host]}" "$to_host"; then
                echo "src/$file:$line: hosts/$from_host may not use hosts/$to_host: $text"
                bad=1
            fi
        fi
    done < <(grep -rn '^#include "' "$folder" || true)
done
exit "$bad"
