#!/usr/bin/env bash
# A replay in the window belongs to the viewer: SPACE pauses it (the picture
# stands still, and the game sees nothing of the pause: the replay still ends
# as recorded), SPACE goes on, ESC leaves at once with code 0.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../session_steps.sh"

start_x
session=$WORK/played.session
play_recorded_game "$session" 8
sleep 4  # the next piece drifts on, so the replay has a game to pause
leave_through_the_advert
wait_for_exit 5000
[ "$EXIT_CODE" -eq 0 ] || fail "the recorded game ended with code $EXIT_CODE"
lands=$(grep -c '^land ' "$session" || true)

start_program --replay "$session"
find_window
wait_for_a_piece replay_game
keys space
sleep 0.3
shot paused_a 320 200
sleep 1
shot paused_b 320 200
[ "$("$PROBE" compare "$WORK/paused_a.ppm" "$WORK/paused_b.ppm" 2)" = 0 ] ||
    fail "the picture changed while the replay was paused"
keys space
sleep 0.6
shot going_on 320 200
[ "$("$PROBE" compare "$WORK/paused_b.ppm" "$WORK/going_on.ppm" 2)" != 0 ] ||
    fail "the replay did not go on after the second SPACE"
wait_for_exit 60000
[ "$EXIT_CODE" -eq 0 ] || fail "the paused replay ended with code $EXIT_CODE: $(cat "$WORK/stderr")"
grep -qE "^replay: the program ended itself at [0-9.]+ s, as recorded; $lands landings as recorded$" \
    "$WORK/stdout" || fail "after a pause the replay says: $(cat "$WORK/stdout")"

# ESC at any moment of the replay: the recorded notice passes too soon to wait for.
start_program --replay "$session"
find_window
sleep 0.5
keys Escape
wait_for_exit 2000
[ "$EXIT_CODE" -eq 0 ] || fail "ESC left the replay with code $EXIT_CODE"
grep -qF "replay: left before the end" "$WORK/stdout" || fail "after ESC the replay says: $(cat "$WORK/stdout")"
echo "paused, went on and ended as recorded ($lands landings); ESC left the replay"
