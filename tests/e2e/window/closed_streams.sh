#!/usr/bin/env bash
# Started with standard streams closed and no sound device (so that there is
# a warning to write), the program plays, silently, and ends as usual:
#   closed_streams.sh ... WORK_DIR stderr|stdout_and_stderr
source "$(dirname "$0")/../lib.sh"
closed=${6:?which streams are closed: stderr or stdout_and_stderr}

start_x
case $closed in
    stderr) SDL_AUDIODRIVER=nonexistent "$DRIFTBOX" --scale 1 >"$WORK/stdout" 2>&- & ;;
    stdout_and_stderr) SDL_AUDIODRIVER=nonexistent "$DRIFTBOX" --scale 1 >&- 2>&- & ;;
    *) fail "unknown streams '$closed'" ;;
esac
PROGRAM_PID=$!
find_window
start_a_game
leave_through_the_advert
wait_for_exit 5000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
[ "$closed" != stderr ] || [ ! -s "$WORK/stdout" ] || fail "the program wrote to stdout"
echo "with $closed closed: played, and ended with code 0"
