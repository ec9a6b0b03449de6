#!/usr/bin/env bash
# A signal from outside during a game ends the program with 128 plus its
# number, even while the X server is stopped and cannot answer, and the
# session recorded ends "closed" (cut short where the game could not
# unwind); Ctrl+C typed in the window is the game's own
# ending, with code 0 and an "exit" end line:
#   stop_signal.sh ... WORK_DIR TERM|INT|HUP|QUIT|TERM_X_STOPPED|CTRL_C
export ASAN_OPTIONS=detect_leaks=0
source "$(dirname "$0")/../lib.sh"
how=${6:?how to stop: TERM, INT, HUP, QUIT, TERM_X_STOPPED or CTRL_C}

start_x
# A shell starts background jobs with SIGINT and SIGQUIT ignored, which the
# program keeps.
session=$WORK/stopped.session
SDL_AUDIODRIVER=dummy env --default-signal=INT,QUIT "$DRIFTBOX" --scale 1 --record "$session" \
    >"$WORK/stdout" 2>"$WORK/stderr" &
PROGRAM_PID=$!
find_window
start_a_game
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before the signal"

case $how in
    TERM) expected=143 && kill -TERM "$PROGRAM_PID" ;;
    INT) expected=130 && kill -INT "$PROGRAM_PID" ;;
    HUP) expected=129 && kill -HUP "$PROGRAM_PID" ;;
    QUIT) expected=131 && kill -QUIT "$PROGRAM_PID" ;;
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
end_line=$(tail -1 "$session")
if [ "$how" = TERM_X_STOPPED ]; then
    # The game's thread, stuck in the X server, cannot write the end: the
    # session is one cut short, which replays.
    "$DRIFTBOX" --replay "$session" --headless >"$WORK/replay.txt" 2>&1 ||
        fail "the session cut short does not replay: $(cat "$WORK/replay.txt")"
elif [ "$how" = CTRL_C ]; then
    [[ $end_line =~ ^end\ [0-9]+\ exit\  ]] || fail "the session ends '$end_line', not with exit"
else
    [[ $end_line =~ ^end\ [0-9]+\ closed$ ]] || fail "the session ends '$end_line', not closed"
fi
echo "$how during a game: exit code $EXIT_CODE after $ELAPSED_MS ms"
