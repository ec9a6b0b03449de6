#!/usr/bin/env bash
# The Windows program under Wine shows the start-up notice and the title
# screen exactly as the Linux program does, pixel for pixel at the window's
# own size, and both leave through the advert with code 0:
#   same_picture.sh LINUX_DRIFTBOX ... WORK_DIR WINE_DRIFTBOX
source "$(dirname "$0")/../lib.sh"
LINUX=$DRIFTBOX
WINE=${6:?the Windows program under Wine}

# screens NAME: the notice and the title screen of DRIFTBOX at 1280x960.
screens() {
    start_program
    find_window
    wait_for_text "$1-notice-text" 27 1 "                            Hit SPACE to continue.."
    shot "$1-notice" 1280 960
    keys space
    wait_for_text "$1-title-text" 26 3 "                        Hit SPACE to play, ESC to end"
    sleep 0.5  # the greeting's four tones, and any picture still on its way
    shot "$1-title" 1280 960
    keys Escape space space
    wait_for_exit 15000
    [ "$EXIT_CODE" -eq 0 ] || fail "$1: exit code $EXIT_CODE"
    [ ! -s "$WORK/stderr" ] || fail "$1: the program wrote to stderr"
}

start_x
DRIFTBOX=$LINUX screens linux
DRIFTBOX=$WINE screens wine
for screen in notice title; do
    "$PROBE" compare "$WORK/linux-$screen.ppm" "$WORK/wine-$screen.ppm" 0 >"$WORK/$screen.diff" ||
        fail "under Wine the $screen differs from Linux's: $(cat "$WORK/$screen.diff")"
done
echo "under Wine the notice and the title are those of Linux, pixel for pixel at 1280x960"
