#!/usr/bin/env bash
# With no display to open a window on, one clear line on stderr and exit code 1.
source "$(dirname "$0")/lib.sh"

unset DISPLAY WAYLAND_DISPLAY
start_program
wait_for_exit 10000
[ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE, not 1"
lines=$(grep -c '' "$WORK/stderr" || true)
line=$(head -1 "$WORK/stderr")
[ "$lines" -eq 1 ] || fail "$lines lines on stderr, not one"
case $line in
    driftbox:*display*) ;;
    *) fail "the line does not say that the display is missing: '$line'" ;;
esac
[ ! -s "$WORK/stdout" ] || fail "the program wrote to stdout"
echo "without a display: '$line', exit code 1"
