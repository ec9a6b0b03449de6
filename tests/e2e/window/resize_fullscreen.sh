#!/usr/bin/env bash
# Resizing the window and switching to full screen and back during a game keep
# the picture at 4:3 (shot fails on bars that are not black) and lose nothing:
# the paused game shows the same picture at every size and goes on afterwards.
source "$(dirname "$0")/../lib.sh"

start_x
start_window_manager
start_program
find_window
wait_for_text notice 27 1 "                            Hit SPACE to continue.."
keys space
wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
keys space
inner=(14 22 293 175)  # the inner area at object size 14
wait_for_a_game_screen_piece
keys Return
sleep 0.5
shot paused 320 200

# same_picture NAME: the paused picture again, once the window has settled.
# The sizes keep two window pixels or more to a logical pixel, so that the
# middle of each is clear of the blended seams.
same_picture() {
    local deadline=$(($(now_ms) + 5000)) differing
    while :; do
        sleep 0.3
        if shot "$1" 320 200 2>/dev/null; then
            differing=$("$PROBE" compare "$WORK/paused.ppm" "$WORK/$1.ppm" 2 || true)
            [ "$differing" = 0 ] && return 0
        fi
        [ "$(now_ms)" -lt "$deadline" ] ||
            fail "$1: ${differing:-?} pixels differ from the paused picture ($(cat "$WORK/$1.txt"))"
    done
}

geometry() { xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p'; }

xdotool windowsize "$WINDOW" 1000 500
same_picture wide
xdotool windowsize "$WINDOW" 800 1000
same_picture tall
xdotool windowsize "$WINDOW" 1280 960
same_picture restored

keys alt+Return
deadline=$(($(now_ms) + 5000))
until [ "$(geometry)" = 1920x1080 ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "Alt+Enter did not fill the screen: $(geometry)"
    sleep 0.1
done
same_picture fullscreen
keys alt+Return
deadline=$(($(now_ms) + 5000))
until [ "$(geometry)" != 1920x1080 ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the second Alt+Enter did not leave full screen"
    sleep 0.1
done
same_picture windowed_again

# Any key ends the pause; the piece goes on to the right.
read -r _ _ before _ <<<"$("$PROBE" bbox "$WORK/paused.ppm" "${inner[@]}")"
keys q
sleep 0.5
shot going_on 320 200
read -r _ _ after _ <<<"$("$PROBE" bbox "$WORK/going_on.ppm" "${inner[@]}")"
[ "${after:-0}" -gt "$before" ] || fail "the game did not go on after the pause: $before, then ${after:-none}"
keys Escape
wait_for_text title_again 26 3 "                        Hit SPACE to play, ESC to end"
keys Escape space space
wait_for_exit 10000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "resized to 1000x500, 800x1000 and 1280x960, full screen and back: the same picture at 4:3"
