#!/usr/bin/env bash
# The picture shows on X screens of every colour depth, read back from the
# window: 8 bits (drawn through Xlib, in 3-3-2 colour), 16, 24 and 30 (on the
# screen's 32-bit visual).
# Usage: ... DEPTH
source "$(dirname "$0")/../lib.sh"
depth=${6:?depth}

start_x "$depth"
start_program
# Half a step of the fewest bits a component keeps: 2 (blue at 8 bits), 5.
case $depth in
    8) export COLOUR_TOLERANCE=43 ;;
    16) export COLOUR_TOLERANCE=9 ;;
esac
find_window

wait_for_text notice 27 1 "                            Hit SPACE to continue.."
keys space
wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
# The double frame's outlines, 8 7 15 7 8 from the outside, and black within.
outline=("30 30 30" "45 45 45" "60 60 60" "45 45 45" "30 30 30")
for k in 0 1 2 3 4; do
    expect_colour title $((1 + k)) $((17 + k)) ${outline[k]} "frame, top left, outline $k"
    expect_colour title $((639 - k)) $((479 - k)) ${outline[k]} "frame, bottom right, outline $k"
done
expect_colour title 11 27 0 0 0 "inside the frame"

# The game screen's walls, from its own palette.
keys space
deadline=$(($(now_ms) + 15000))
until shot game 320 200 && [ "$(pixel_at game 7 15)" != "0 0 0" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no game screen within 15 s"
    sleep 0.1
done
expect_colour game 7 15 36 27 27 "the top wall's face"
keys Escape
wait_for_text title_again 26 3 "                        Hit SPACE to play, ESC to end"
keys Escape space space
wait_for_exit 10000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "a $depth-bit screen shows the notice, the title and the game"
