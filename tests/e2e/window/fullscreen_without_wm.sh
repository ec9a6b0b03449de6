#!/usr/bin/env bash
# Without a window manager nothing grants full screen: the window stays as it
# is, and the picture drawn in it stays whole and in its place, whether full
# screen was asked for on the command line or with Alt+Enter (twice).
# Usage: ... option|keys
source "$(dirname "$0")/../lib.sh"
how=${6:?option or keys}

start_x
if [ "$how" = option ]; then start_program --fullscreen; else start_program; fi
find_window

geometry() { xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p'; }
notice="                            Hit SPACE to continue.."
whole_picture() {
    wait_for_text "$1" 27 1 "$notice"
    [ "$(geometry)" = 1280x960 ] || fail "$1: the window is $(geometry), not 1280x960"
}

whole_picture first
for press in 1 2; do
    keys alt+Return
    sleep 0.5
    whole_picture "after_alt_enter_$press"
done
keys space
wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
keys Escape space space
wait_for_exit 10000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "no window manager ($how): the window stayed 1280x960 with the whole picture"
