#!/usr/bin/env bash
# A signal from outside during a game ends the program with 128 plus its
# number, even while the X server is stopped and cannot answer; Ctrl+C typed
# in the window is the game's own ending, with code 0:
#   stop_signal.sh ... WORK_DIR TERM|INT|TERM_X_STOPPED|CTRL_C
export ASAN_OPTIONS=detect_leaks=0
source "$(dirname "$0")/lib.sh"
how=${6:?how to stop: TERM, INT, TERM_X_STOPPED or CTRL_C}

start_x
# A shell starts background jobs with SIGINT ignored, which the program keeps.
SDL_AUDIODRIVER=dummy env --default-signal=INT "$DRIFTBOX" --scale 1 \
    >"$WORK/stdout" 2>"$WORK/stderr" &
PROGRAM_PID=$!
find_window
start_a_game
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before the signal"

case $how in
    TERM) expected=143 && kill -TERM "$PROGRAM_PID" ;;
    INT) expected=130 && kill -INT "$PROGRAM_PID" ;;
    TERM_X_STOPPED)
        expected=143
        kill -STOP "$XVFB_PID"
        # Long enough for the game to be waiting on the X server.
        sleep 0.3
        kill -TERM "$PROGRAM_PID"
        ;;
    CTRL_C) expected=0 && keys ctrl+c ;;
    *) fail "unknown way to stop: '$how'" ;;
esac
wait_for_exit 3000
[ "$how" != TERM_X_STOPPED ] || kill -CONT "$XVFB_PID"
[ "$EXIT_CODE" -eq "$expected" ] || fail "exit code $EXIT_CODE after $how, not $expected"
[ "$ELAPSED_MS" -le 1000 ] || fail "the program took $ELAPSED_MS ms to end after $how"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"
echo "$how during a game: exit code $EXIT_CODE after $ELAPSED_MS ms"
