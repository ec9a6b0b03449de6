#!/usr/bin/env bash
# With no display to open a window on, one clear line on stderr with SDL's own
# reason, and exit code 1: with DISPLAY unset, and naming a display that no
# X server serves.
source "$(dirname "$0")/../lib.sh"

unset WAYLAND_DISPLAY
number=4000
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done

for display in "" ":$number"; do
    if [ -z "$display" ]; then unset DISPLAY; else export DISPLAY=$display; fi
    start_program
    wait_for_exit 10000
    [ "$EXIT_CODE" -eq 1 ] || fail "DISPLAY '$display': exit code $EXIT_CODE, not 1"
    only_stderr_line "DISPLAY '$display'"
    case $LINE in
        "driftbox: "*display*"$display"*" (SDL: "?*")") ;;
        *) fail "the line does not say that the display is missing, and SDL's reason: '$LINE'" ;;
    esac
    [ ! -s "$WORK/stdout" ] || fail "DISPLAY '$display': the program wrote to stdout"
    echo "DISPLAY '$display': '$LINE', exit code 1"
done
