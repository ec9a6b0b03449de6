#!/usr/bin/env bash
# Closing the window, as a window manager's close button asks, ends the program
# with exit code 0 within half a second, at any moment:
#   close_window.sh ... WORK_DIR game|paused|title_tones|game_over_sweeps
# The leak check at exit takes a sanitized build some 300 ms: time the
# program, not the check (the walk-through keeps it).
export ASAN_OPTIONS=detect_leaks=0
source "$(dirname "$0")/../lib.sh"
moment=${6:?which moment: game, paused, title_tones or game_over_sweeps}

start_x
# Wine takes a close request only from a window manager, as Windows' own
# desktop always is; E2E_WINDOW_MANAGER=1 starts one.
if [ "${E2E_WINDOW_MANAGER:-0}" = 1 ]; then start_window_manager; fi
start_program --scale 1
find_window
wait_for_text notice 27 1 "                            Hit SPACE to continue.."

case $moment in
    game)
        keys space
        wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
        keys space
        sleep 1
        ;;
    paused)
        # The pause waits for any key with nothing else to do.
        keys space
        wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
        keys space
        sleep 1
        keys Return
        sleep 0.3
        ;;
    title_tones)
        # The title screen plays four tones of a clock tick each (0.22 s in
        # all) as soon as it is drawn.
        keys space
        sleep 0.03
        ;;
    game_over_sweeps)
        # Object size 20 and every piece dropped at once: the chamber soon
        # fills, and game over sounds six sweeps, about 0.66 s.
        keys space
        wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
        keys plus plus plus plus plus plus
        wait_for_text biggest 28 17 "Object size: 20"
        keys space
        deadline=$(($(now_ms) + 60000))
        # "Game over, Hit SPACE!" is printed at row 1, columns 14 to 34, in
        # colour 7: (42, 42, 42) on the game screen.
        grey=$(eight_bit 42)
        while :; do
            [ "$(now_ms)" -lt "$deadline" ] || fail "no game over within 60 s"
            shot game 320 200
            [ "$("$PROBE" count "$WORK/game.ppm" 104 0 279 7 "$grey" "$grey" "$grey")" -gt 20 ] && break
            xdotool key Right
        done
        ;;
    *) fail "unknown moment '$moment'" ;;
esac

kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before the window was closed"
"$CLOSER" "$WINDOW" || fail "could not send the close request"
wait_for_exit 2000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after closing the window"
[ "$ELAPSED_MS" -le 500 ] || fail "the program took $ELAPSED_MS ms to end after the close"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"
echo "closed during $moment: ended with code 0 after $ELAPSED_MS ms"
