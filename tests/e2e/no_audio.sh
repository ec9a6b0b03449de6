#!/usr/bin/env bash
# With an audio driver that cannot open, the program says so in one warning
# line and plays on without sound.
source "$(dirname "$0")/lib.sh"

start_x
AUDIO=nonexistent start_program
find_window
start_a_game
leave_through_the_advert
wait_for_exit 10000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
lines=$(grep -c '' "$WORK/stderr" || true)
first=$(head -1 "$WORK/stderr")
[ "$lines" -eq 1 ] || fail "$lines lines on stderr, not one"
case $first in
    "driftbox: warning: "?*) ;;
    *) fail "the line on stderr is not a warning: '$first'" ;;
esac
echo "without audio: '$first', and the game ran"
