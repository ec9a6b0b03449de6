#!/usr/bin/env bash
# With an audio driver that cannot open, the program says so in one warning
# line and plays on without sound.
source "$(dirname "$0")/lib.sh"

start_x
AUDIO=nonexistent start_program
find_window
wait_for_text notice 27 1 "                            Hit SPACE to continue.."
keys space
wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
keys space
deadline=$(($(now_ms) + 15000))
until shot game 320 200 && [ "$("$PROBE" bbox "$WORK/game.ppm" 14 22 293 175)" != none ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no piece in the chamber within 15 s"
    sleep 0.1
done
keys Escape
wait_for_text title_again 26 3 "                        Hit SPACE to play, ESC to end"
keys Escape space space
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
