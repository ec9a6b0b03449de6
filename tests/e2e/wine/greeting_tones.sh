#!/usr/bin/env bash
# Sound under Wine: through SDL's disk audio driver the title screen's
# greeting sounds its four tones, 500, 1000, 500 and 1000 Hz, as the Linux
# program's does:
#   greeting_tones.sh LINUX_DRIFTBOX ... WORK_DIR WINE_DRIFTBOX
source "$(dirname "$0")/../lib.sh"
LINUX=$DRIFTBOX
WINE=${6:?the Windows program under Wine}

# greeting NAME FILE_FOR_THE_PROGRAM: to the title screen and out, the sound
# going to FILE.
greeting() {
    SDL_DISKAUDIOFILE=$2 AUDIO=disk start_program --volume 100
    find_window
    wait_for_text "$1-notice" 27 1 "                            Hit SPACE to continue.."
    keys space
    wait_for_text "$1-title" 26 3 "                        Hit SPACE to play, ESC to end"
    sleep 0.5  # the four greeting tones last a quarter of a second
    keys Escape space space
    wait_for_exit 15000
    [ "$EXIT_CODE" -eq 0 ] || fail "$1: exit code $EXIT_CODE"
    [ ! -s "$WORK/stderr" ] || fail "$1: the program wrote to stderr"
}

tones() { od -An -v -f -w4 "$1" | awk -f "$(dirname "$0")/tones.awk" | tr '\n' ' '; }

start_x
DRIFTBOX=$LINUX greeting linux "$WORK/linux.raw"
DRIFTBOX=$WINE greeting wine "$("$WINE" --winepath "$WORK/wine.raw")"
[ -s "$WORK/wine.raw" ] || fail "under Wine the disk audio driver wrote nothing"
linux=$(tones "$WORK/linux.raw")
wine=$(tones "$WORK/wine.raw")
# The notice's sweeps before it and the advert after it are runs of short
# tones, a few of which may read as held on a busy machine; the greeting
# itself must be there, whole and in order.
greeting_tones=" 500 1000 500 1000 "
[[ " $linux" == *"$greeting_tones"* ]] || fail "on Linux the title sounds '$linux'"
[[ " $wine" == *"$greeting_tones"* ]] || fail "under Wine the title sounds '$wine', on Linux '$linux'"
echo "under Wine the greeting sounds${greeting_tones}Hz, as on Linux"
