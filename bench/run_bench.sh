#!/usr/bin/env bash
# `make bench`: measures the desktop program on a private X server (Xvfb) with
# SDL's disk audio driver, then prints one table of figures, goals and whether
# each is met. Exits non-zero only when the bench itself cannot run.
# Usage: bench/run_bench.sh BUILD_DIR   (BENCH_RUNS sessions, default 3)
set -euo pipefail

build=${1:?usage: bench/run_bench.sh BUILD_DIR}
probe="$build/driftbox_bench"
sessions=${BENCH_RUNS:-3}
startups=${BENCH_STARTUPS:-5}
headless_games=${BENCH_HEADLESS:-5}
seeks=${BENCH_SEEKS:-3}
limits=${BENCH_LIMITS:-3}

[ -x "$probe" ] || { echo "bench: $probe is not built" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "bench: Xvfb is missing" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/driftbox-bench.XXXXXX")
results="$work/results.txt"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "bench: $1" >&2
    [ -s "$work/probe.err" ] && grep -v '^CRITICAL' "$work/probe.err" | tail -20 >&2
    exit 1
}

# Xvfb picks a free display number itself and tells it on a pipe.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
display=$(tr -d '[:space:]' <"$work/display")

# The game chooses its video driver itself and plays into a file.
export DISPLAY=":$display" SDL_AUDIODRIVER=disk
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

echo "bench: display :$display; $startups start-ups, $sessions sessions (about 3 minutes each)," \
    "$limits runs of each limit program, $headless_games headless games" >&2
for i in $(seq "$startups"); do
    SDL_DISKAUDIOFILE="$work/startup$i.raw" "$probe" startup >>"$results" 2>"$work/probe.err" ||
        fail "start-up run $i failed"
    rm -f "$work/startup$i.raw"
done
# A session hears its sound as the game hands it to the device.
for i in $(seq "$sessions"); do
    echo "bench: session $i of $sessions" >&2
    SDL_DISKAUDIOFILE=/dev/null "$probe" session "$xvfb_pid" >>"$results" 2>"$work/probe.err" ||
        fail "session $i failed"
done
# The least a program costs on this X server: only waiting, and only sending
# what the sessions sent while a piece drifted.
echo "bench: the limit programs" >&2
for i in $(seq "$limits"); do
    "$probe" limit-wait "$xvfb_pid" >>"$work/limits.txt" 2>"$work/probe.err" ||
        fail "the waiting limit failed"
    "$probe" limit-draw "$xvfb_pid" "$results" >>"$work/limits.txt" 2>"$work/probe.err" ||
        fail "the drawing limit failed"
done
cat "$work/limits.txt" >>"$results"
"$probe" headless "$headless_games" >>"$results" 2>"$work/probe.err" || fail "the headless games failed"
echo "bench: seeking in a long replay" >&2
SDL_AUDIODRIVER=dummy "$probe" seek "$seeks" >>"$results" 2>"$work/probe.err" || fail "the seeks failed"
"$(dirname "$0")/screen_startups.sh" "$build" "$work" "$results" "$startups" 2>"$work/probe.err" ||
    fail "the start-ups on the screen failed"

echo
"$probe" table "$results" || fail "cannot print the table"
