#!/usr/bin/env bash
# Started with standard streams closed and no sound device (so that there is
# a warning to write), the program plays, silently, and ends as usual:
#   closed_streams.sh ... WORK_DIR stderr|stdout_and_stderr
source "$(dirname "$0")/lib.sh"
closed=${6:?which streams are closed: stderr or stdout_and_stderr}

start_x
case $closed in
    stderr) SDL_AUDIODRIVER=nonexistent "$DRIFTBOX" --scale 1 >"$WORK/stdout" 2>&- & ;;
    stdout_and_stderr) SDL_AUDIODRIVER=nonexistent "$DRIFTBOX" --scale 1 >&- 2>&- & ;;
    *) fail "unknown streams '$closed'" ;;
esac
PROGRAM_PID=$!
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
keys Escape
wait_for_text advert_1 30 1 "                            Hit SPACE to continue.."
keys space
deadline=$(($(now_ms) + 15000))
until shot advert_2 640 480 && [ "$(pixel_at advert_2 8 22)" = "0 0 0" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the advert's second page did not come"
    sleep 0.1
done
keys space
wait_for_exit 5000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
[ "$closed" != stderr ] || [ ! -s "$WORK/stdout" ] || fail "the program wrote to stdout"
echo "with $closed closed: played, and ended with code 0"
