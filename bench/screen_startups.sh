#!/usr/bin/env bash
# Start-up as the screen shows it, for `make bench`: the game and a minimal
# SDL program, each started RUNS times in turn under a watcher started before
# it, on the bench's X server (DISPLAY), natively on Wayland (weston nested in
# that X server, both programs in full screen on its output) and, where
# build-windows holds the Windows programs, under Wine.
# Usage: bench/screen_startups.sh BUILD_DIR WORK_DIR RESULTS RUNS
set -euo pipefail
build=${1:?} work=${2:?} results=${3:?} runs=${4:?}
probe=$build/driftbox_bench
windows=build-windows
weston_pid=""
wine_prefix=$(cd "$build" && pwd)/wine-prefix
stop() {
    if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; fi
    if [ -d "$wine_prefix" ]; then WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true; fi
}
trap stop EXIT
export SDL_AUDIODRIVER=dummy

# pair SET WINDOW GAME_COMMAND -- MINIMAL_COMMAND: RUNS of each, in turn.
pair() {
    local set=$1 window=$2
    shift 2
    local game=() minimal=()
    while [ "$1" != -- ]; do game+=("$1"); shift; done
    shift
    minimal=("$@")
    for _ in $(seq "$runs"); do
        "$probe" screen "screen.$set.game" "$window" "${game[@]}" >>"$results"
        "$probe" screen "screen.$set.minimal" "$window" "${minimal[@]}" >>"$results"
    done
}

echo "bench: start-up on the screen: X11" >&2
pair x11 0 "$build/driftbox" -- "$build/driftbox_minimal_window"

if command -v weston >/dev/null; then
    echo "bench: start-up on the screen: Wayland" >&2
    export XDG_RUNTIME_DIR=$work/xdg
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    weston --no-config --backend=x11-backend.so --use-pixman --width=1280 --height=960 \
        --socket=bench-wayland --idle-time=0 >"$work/weston.log" 2>&1 &
    weston_pid=$!
    window=
    for _ in $(seq 100); do
        window=$(sed -n 's/.*x11 output [0-9x]*, window id \([0-9]*\)$/\1/p' "$work/weston.log")
        [ -n "$window" ] && [ -S "$XDG_RUNTIME_DIR/bench-wayland" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "bench: weston did not start" >&2; exit 1; }
    sleep 1.5  # weston fades its output in as it starts
    WAYLAND_DISPLAY=bench-wayland pair wayland "$window" "$build/driftbox" --fullscreen -- \
        env SDL_VIDEODRIVER=wayland "$build/driftbox_minimal_window" fullscreen
    kill "$weston_pid"
    weston_pid=""
    unset XDG_RUNTIME_DIR
else
    echo "bench: no weston: start-up on Wayland not measured" >&2
fi

wine=/usr/lib/wine/wine64
if [ -x "$wine" ] && [ -f "$windows/driftbox.exe" ] && [ -f "$windows/driftbox_minimal_window.exe" ]; then
    echo "bench: start-up on the screen: Wine" >&2
    export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # wineboot says that it lacks 32-bit Wine; the 64-bit prefix is made all the same.
    [ -f "$WINEPREFIX/system.reg" ] || env -u DISPLAY "$wine" wineboot -i >/dev/null 2>&1 || true
    [ -f "$WINEPREFIX/system.reg" ] || { echo "bench: cannot make a Wine prefix" >&2; exit 1; }
    # A Wine server that stays, as it does through a desktop session.
    wineserver -p </dev/null >/dev/null 2>&1
    "$wine" "$windows/driftbox.exe" --version >/dev/null
    pair wine 0 "$wine" "$windows/driftbox.exe" -- "$wine" "$windows/driftbox_minimal_window.exe"
else
    echo "bench: no Wine or no Windows build: start-up under Wine not measured" >&2
fi
