#!/usr/bin/env bash
# Asked for in SDL_VIDEODRIVER, SDL's offscreen and dummy drivers run the game
# unseen: it waits at the start-up notice, quietly, until a signal ends it.
export ASAN_OPTIONS=detect_leaks=0
source "$(dirname "$0")/../lib.sh"

unset DISPLAY WAYLAND_DISPLAY
for driver in offscreen dummy; do
    SDL_VIDEODRIVER=$driver start_program --scale 1
    sleep 1
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$driver: the program ended by itself"
    kill -TERM "$PROGRAM_PID"
    wait_for_exit 3000
    [ "$EXIT_CODE" -eq 143 ] || fail "$driver: exit code $EXIT_CODE after SIGTERM, not 143"
    [ ! -s "$WORK/stderr" ] || fail "$driver: the program wrote to stderr"
    echo "$driver: ran unseen, and SIGTERM ended it with code 143 after $ELAPSED_MS ms"
done
