#!/usr/bin/env bash
# With an audio driver that cannot open, the program says so in one warning
# line and plays on without sound.
source "$(dirname "$0")/../lib.sh"

start_x
AUDIO=nonexistent start_program
find_window
start_a_game
leave_through_the_advert
wait_for_exit 10000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
only_stderr_line "without audio"
case $LINE in
    "driftbox: warning: "?*) ;;
    *) fail "the line on stderr is not a warning: '$LINE'" ;;
esac
echo "without audio: '$LINE', and the game ran"
