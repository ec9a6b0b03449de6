#!/usr/bin/env bash
# The Linux program natively on Wayland: a compositor with a seat (weston,
# its X11 backend and pixman renderer, nested in the case's Xvfb, its output
# an X window that is read back and typed into). In full screen on its
# 1280x960 output the notice and the title are pixel for pixel those of the
# program on X11 in a 1280x960 window; a game is typed into it; SIGTERM ends
# it with 143. Then a compositor without a seat: the program passes it by for
# the X server, where SDL 2.26 would crash on it. And where the compositor's
# window cannot be drawn in (no EGL), one line says so and the exit code is 1.
# On a scaled output (two real pixels a point) the picture is drawn for the
# real pixels, as crisp as on X11.
#   wayland.sh ... WORK_DIR with_seat|scaled|without_seat|without_egl
source "$(dirname "$0")/../lib.sh"
case_name=${6:?with_seat, scaled, without_seat or without_egl}
# Mesa's EGL, made unfindable, keeps what it had (LeakSanitizer would add
# its report to the line checked).
[ "$case_name" = without_egl ] && export ASAN_OPTIONS=detect_leaks=0
WESTON_PID=
command -v weston >/dev/null || fail "no weston (tools/install-deps.sh test installs it)"
# A socket's path has room for 107 bytes: the work directory may be too deep.
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/driftbox-xdg.XXXXXX")
stop_weston() {
    if [ -n "$WESTON_PID" ]; then kill "$WESTON_PID" 2>/dev/null || true; fi
    rm -rf "$XDG_RUNTIME_DIR"
}
trap 'stop_weston; cleanup' EXIT

# start_weston BACKEND [OPTION...]: a compositor of the case's own, its
# socket in WAYLAND_DISPLAY once it listens.
start_weston() {
    local socket=driftbox-wayland
    weston --no-config --backend="$1" --socket="$socket" --idle-time=0 "${@:2}" \
        >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    local deadline=$(($(now_ms) + 10000))
    until [ -S "$XDG_RUNTIME_DIR/$socket" ]; do
        kill -0 "$WESTON_PID" 2>/dev/null || fail "weston did not start: $(tail -5 "$WORK/weston.log")"
        [ "$(now_ms)" -lt "$deadline" ] || fail "weston made no socket within 10 s"
        sleep 0.05
    done
    export WAYLAND_DISPLAY=$socket
}

# The compositor's output, as an X window: weston's log names it.
find_weston_window() {
    WINDOW=$(sed -n 's/.*x11 output [0-9x]*, window id \([0-9]*\)$/\1/p' "$WORK/weston.log" | head -1)
    [ -n "$WINDOW" ] || fail "weston's log names no output window: $(tail -5 "$WORK/weston.log")"
    xdotool windowfocus --sync "$WINDOW"
}

# settled_shot NAME: a shot at 1280x960 once two in a row, 200 ms apart, are
# the same (weston fades its output in as it starts).
settled_shot() {
    local deadline=$(($(now_ms) + 10000))
    shot "$1" 1280 960
    while :; do
        sleep 0.2
        cp "$WORK/$1.ppm" "$WORK/$1-before.ppm"
        shot "$1" 1280 960
        "$PROBE" compare "$WORK/$1-before.ppm" "$WORK/$1.ppm" 0 >/dev/null && return 0
        [ "$(now_ms)" -lt "$deadline" ] || fail "$1: the picture did not settle within 10 s"
    done
}

# notice_and_title NAME: settled shots of both screens.
notice_and_title() {
    wait_for_text "$1-notice-text" 27 1 "                            Hit SPACE to continue.."
    settled_shot "$1-notice"
    keys space
    wait_for_text "$1-title-text" 26 3 "                        Hit SPACE to play, ESC to end"
    settled_shot "$1-title"
}

start_x
if [ "$case_name" = without_seat ]; then
    # weston's headless backend has no seat; SDL 2.26 would crash on it.
    start_weston headless-backend.so
    start_program --scale 1
    find_window
    wait_for_text notice 27 1 "                            Hit SPACE to continue.."
    keys Escape
    kill -TERM "$PROGRAM_PID"
    wait_for_exit 2000
    [ "$EXIT_CODE" -eq 143 ] || fail "exit code $EXIT_CODE after SIGTERM"
    [ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"
    echo "with a seatless compositor about, the program opened its window on the X server"
    exit 0
fi

if [ "$case_name" = without_egl ]; then
    start_weston x11-backend.so --use-pixman --width=1280 --height=960
    __EGL_VENDOR_LIBRARY_DIRS=$WORK/no-egl SDL_VIDEODRIVER=wayland start_program
    wait_for_exit 10000
    [ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE without EGL"
    only_stderr_line "without EGL"
    [[ $LINE == "driftbox: cannot "*EGL* ]] || fail "without EGL the program said: $LINE"
    echo "without EGL on Wayland: '$LINE', exit code 1"
    exit 0
fi

# The program on X11 first, in a window of the output's size.
start_program --scale 2
find_window
notice_and_title x11
kill -TERM "$PROGRAM_PID"
wait_for_exit 2000

# The output is 1280x960 real pixels either way.
if [ "$case_name" = scaled ]; then
    start_weston x11-backend.so --use-pixman --width=640 --height=480 --scale=2
else
    start_weston x11-backend.so --use-pixman --width=1280 --height=960
fi
find_weston_window
# No SDL_VIDEODRIVER: with DISPLAY set too, the program itself takes the
# compositor over the X server (SDL 2 alone would take X11).
start_program --fullscreen
notice_and_title wayland
for screen in notice title; do
    "$PROBE" compare "$WORK/x11-$screen.ppm" "$WORK/wayland-$screen.ppm" 0 >"$WORK/$screen.diff" ||
        fail "on Wayland the $screen differs from X11's: $(cat "$WORK/$screen.diff")"
done
if [ "$case_name" = scaled ]; then
    echo "on a Wayland output of two pixels a point the notice and the title are as on X11"
    exit 0
fi
keys space
wait_for_a_game_screen_piece
first=$("$PROBE" bbox "$WORK/game.ppm" 14 22 293 175)
keys Up Up space
sleep 0.4
shot game_later 320 200
later=$("$PROBE" bbox "$WORK/game_later.ppm" 14 22 293 175)
[ "$later" != none ] && [ "$later" != "$first" ] || fail "the piece did not move: $first, then $later"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended during the game"
kill -TERM "$PROGRAM_PID"
wait_for_exit 2000
[ "$EXIT_CODE" -eq 143 ] || fail "exit code $EXIT_CODE after SIGTERM"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"
echo "natively on Wayland: the notice and the title as on X11, a game typed in, SIGTERM ended it with 143"
