# Shared by the end-to-end cases: an X server of their own, the program in a
# real window driven by XTEST key events, and its window read back as pixels.
# A case script sources this file with its arguments:
#   CASE.sh DRIFTBOX XWD_PROBE X_CLOSE_WINDOW FONT WORK_DIR
set -euo pipefail

DRIFTBOX=${1:?usage: CASE.sh DRIFTBOX XWD_PROBE X_CLOSE_WINDOW FONT WORK_DIR}
PROBE=${2:?}
CLOSER=${3:?}
FONT=${4:?}
WORK=${5:?}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

rm -rf "$WORK"
mkdir -p "$WORK"
XVFB_PID=
WM_PID=
PROGRAM_PID=
WINDOW=

# Leaks that system libraries keep until exit are theirs, not the program's.
export LSAN_OPTIONS="suppressions=$E2E_DIR/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS=${ASAN_OPTIONS:-"abort_on_error=0:detect_leaks=1"}

# E2E_BEFORE and E2E_AFTER, when set, are commands that end what the
# program's runner may have left behind (Wine's server, which keeps the
# display it started on): before the case starts, and before its X server
# goes.
if [ -n "${E2E_BEFORE:-}" ]; then $E2E_BEFORE >/dev/null 2>&1 || true; fi
cleanup() {
    if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill -KILL "$PROGRAM_PID" 2>/dev/null || true
    fi
    if [ -n "${E2E_AFTER:-}" ]; then $E2E_AFTER >/dev/null 2>&1 || true; fi
    if [ -n "$WM_PID" ]; then kill "$WM_PID" 2>/dev/null || true; fi
    # A case may leave its X server stopped.
    if [ -n "$XVFB_PID" ]; then kill -CONT "$XVFB_PID" 2>/dev/null && kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'echo "e2e: stopped" >&2; exit 124' TERM INT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$WORK/stderr" ]; then
        echo "--- the program's stderr:" >&2
        head -40 "$WORK/stderr" >&2
    fi
    exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Xvfb picks a free display number itself and tells it on a pipe, so cases
# running side by side never race for one. start_x [DEPTH]: 24-bit colour
# unless told.
start_x() {
    local number_file=$WORK/display depth=${1:-24}
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "1920x1080x$depth" 3>"$number_file" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    local deadline=$(($(now_ms) + 10000))
    until [ -s "$number_file" ]; do
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        [ "$(now_ms)" -lt "$deadline" ] || fail "Xvfb gave no display number"
        sleep 0.05
    done
    export DISPLAY=:$(tr -d '[:space:]' <"$number_file")
}

# Full screen is the window manager's to grant: without one, SDL's request
# goes unanswered. evilwm is small and grants it.
start_window_manager() {
    if ! command -v evilwm >/dev/null 2>&1; then
        echo "SKIP: no evilwm to grant full screen (Debian: evilwm)"
        exit 77
    fi
    # evilwm's default font, "variable", is one of the 75 dpi fonts, which
    # xfonts-base does not have; "fixed" is there. Without it evilwm ends at
    # once and leaves its mark on the root window behind, so the check below
    # asks the manager's own window.
    evilwm -fn fixed >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    local deadline=$(($(now_ms) + 5000)) manager
    while :; do
        kill -0 "$WM_PID" 2>/dev/null || fail "evilwm did not start: $(cat "$WORK/wm.log")"
        manager=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
        # The manager's own window names itself once it is running.
        [ -n "$manager" ] && xprop -id "$manager" _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            grep -q "$manager" && break
        [ "$(now_ms)" -lt "$deadline" ] || fail "evilwm did not take the screen"
        sleep 0.05
    done
    sleep 0.2
    kill -0 "$WM_PID" 2>/dev/null || fail "evilwm ended: $(cat "$WORK/wm.log")"
}

# start_program [OPTION...]: with the dummy audio driver unless AUDIO names one.
start_program() {
    SDL_AUDIODRIVER=${AUDIO:-dummy} "$DRIFTBOX" "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
    PROGRAM_PID=$!
}

# The program's window once it is mapped; it gets the keyboard focus.
find_window() {
    local deadline=$(($(now_ms) + 20000))
    WINDOW=
    while [ -z "$WINDOW" ]; do
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before its window came"
        [ "$(now_ms)" -lt "$deadline" ] || fail "no window within 20 s"
        WINDOW=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | head -1 || true)
        [ -n "$WINDOW" ] || sleep 0.1
    done
    xdotool windowfocus --sync "$WINDOW"
}

keys() { xdotool key --clearmodifiers --delay 60 "$@"; }

# shot NAME WIDTH HEIGHT: the window scaled back to the logical picture, in
# NAME.ppm; fails when the picture is not 4:3 with black bars.
shot() {
    xwd -id "$WINDOW" -silent >"$WORK/$1.xwd" || fail "xwd could not read the window"
    "$PROBE" logical "$WORK/$1.xwd" "$2" "$3" "$WORK/$1.ppm" >"$WORK/$1.txt" ||
        fail "$1: $(cat "$WORK/$1.txt")"
}

text_at() { "$PROBE" text "$WORK/$1.ppm" "$FONT" "$2" "$3" "$4"; }
pixel_at() { "$PROBE" pixel "$WORK/$1.ppm" "$2" "$3"; }

# wait_for_text NAME ROW COLUMN TEXT: takes shots of the 640x480 screen until
# the text stands there.
wait_for_text() {
    local name=$1 row=$2 column=$3 wanted=$4
    local deadline=$(($(now_ms) + 15000)) seen=
    while :; do
        shot "$name" 640 480
        seen=$(text_at "$name" "$row" "$column" "${#wanted}")
        [ "$seen" = "$wanted" ] && return 0
        [ "$(now_ms)" -lt "$deadline" ] || fail "waited for '$wanted' at row $row, column $column; saw '$seen'"
        sleep 0.1
    done
}

# start_a_game: from the start-up notice through the title screen into a
# game, until a piece stands in the chamber (at object size 14).
start_a_game() {
    wait_for_text notice 27 1 "                            Hit SPACE to continue.."
    keys space
    wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
    keys space
    wait_for_a_game_screen_piece
}

# wait_for_a_game_screen_piece: until the game screen (its top wall's first
# tile, at object size 14) shows a piece inside the chamber. The title screen,
# shown a moment longer while its tones sound, has text where the chamber
# will be.
wait_for_a_game_screen_piece() {
    local deadline=$(($(now_ms) + 15000)) wall
    wall="$(eight_bit 36) $(eight_bit 27) $(eight_bit 27)"
    until shot game 320 200 && [ "$(pixel_at game 7 15)" = "$wall" ] &&
        [ "$("$PROBE" bbox "$WORK/game.ppm" 14 22 293 175)" != none ]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "no piece in the chamber within 15 s"
        sleep 0.1
    done
}

# leave_through_the_advert: from a game, ESC back to the title screen and ESC
# again, then SPACE on each of the advert's two pages.
leave_through_the_advert() {
    keys Escape
    wait_for_text title_again 26 3 "                        Hit SPACE to play, ESC to end"
    keys Escape
    wait_for_text advert_1 30 1 "                            Hit SPACE to continue.."
    keys space
    # Page 1's first frame runs from row 2, page 2's from row 1.
    local deadline=$(($(now_ms) + 15000))
    until shot advert_2 640 480 && [ "$(pixel_at advert_2 8 22)" = "0 0 0" ]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "the advert's second page did not come"
        sleep 0.1
    done
    keys space
}

# A 6-bit palette colour as the window shows it: v * 255 / 63 to the nearest.
eight_bit() { echo $((($1 * 255 + 31) / 63)); }

# expect_colour NAME X Y R6 G6 B6 WHAT: one logical pixel, within 1 of each
# component for the rounding of the conversion (COLOUR_TOLERANCE where the
# screen keeps fewer bits).
expect_colour() {
    local name=$1 x=$2 y=$3 what=$7 tolerance=${COLOUR_TOLERANCE:-1}
    local want=("$(eight_bit "$4")" "$(eight_bit "$5")" "$(eight_bit "$6")")
    local got
    read -r -a got <<<"$(pixel_at "$name" "$x" "$y")"
    for i in 0 1 2; do
        local d=$((got[i] - want[i]))
        if [ "$d" -lt "-$tolerance" ] || [ "$d" -gt "$tolerance" ]; then
            fail "$what at ($x, $y): ${got[*]}, not ${want[*]}"
        fi
    done
}

# wait_for_exit LIMIT_MS: the program's exit code in EXIT_CODE and the time it
# took in ELAPSED_MS; fails if it is still running after LIMIT_MS.
wait_for_exit() {
    local start deadline
    start=$(now_ms)
    deadline=$((start + $1))
    while kill -0 "$PROGRAM_PID" 2>/dev/null; do
        if [ "$(now_ms)" -ge "$deadline" ]; then
            fail "the program was still running $1 ms later"
        fi
        sleep 0.01
    done
    ELAPSED_MS=$(($(now_ms) - start))
    EXIT_CODE=0
    wait "$PROGRAM_PID" || EXIT_CODE=$?
    PROGRAM_PID=
}

# only_stderr_line WHAT: the one line the program wrote to stderr, in LINE;
# fails, naming WHAT, when it wrote more or none.
only_stderr_line() {
    local lines
    lines=$(grep -c '' "$WORK/stderr" || true)
    [ "$lines" -eq 1 ] || fail "$1: $lines lines on stderr, not one"
    LINE=$(head -1 "$WORK/stderr")
}
