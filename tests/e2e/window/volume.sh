#!/usr/bin/env bash
# The title screen's greeting through SDL's disk audio driver, at full volume
# and at the default; at volume 0 no audio device is opened at all.
source "$(dirname "$0")/../lib.sh"

# greeting FILE [OPTION...]: runs the program to the title screen and out,
# with the mixed sound going to FILE.
greeting() {
    local file=$1
    shift
    SDL_DISKAUDIOFILE=$file AUDIO=disk start_program "$@"
    find_window
    wait_for_text notice 27 1 "                            Hit SPACE to continue.."
    keys space
    wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
    sleep 0.5  # the four greeting tones last a quarter of a second
    keys Escape space space
    wait_for_exit 15000
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE with $*"
}

# The largest magnitude in a file of 32-bit float samples.
peak() { od -An -v -f -w4 "$1" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { printf "%.6f", m }'; }

start_x
greeting "$WORK/full.raw" --volume 100
greeting "$WORK/default.raw"
greeting "$WORK/none.raw" --volume 0
[ ! -e "$WORK/none.raw" ] || fail "--volume 0 opened an audio device"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"

full=$(peak "$WORK/full.raw")
default=$(peak "$WORK/default.raw")
# The default is 60 %: a gain of 0.6^3 = 0.216 (-13.3 dB).
awk -v f="$full" -v d="$default" 'BEGIN { exit !(f > 0.3 && d / f > 0.21 && d / f < 0.22) }' ||
    fail "peaks $full at full volume and $default at the default"
awk -v f="$full" -v d="$default" \
    'BEGIN { printf "greeting peaks: %.1f dBFS at full volume, %.1f dBFS at the default\n", 20 * log(f) / log(10), 20 * log(d) / log(10) }'
