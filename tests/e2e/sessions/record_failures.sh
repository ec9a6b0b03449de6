#!/usr/bin/env bash
# A recording that cannot go on stops, and the game goes on: the file keeps
# its whole lines and replays as cut short, one line says why on stderr and
# in the window's title, and the program ends with code 1. A file that
# cannot be recorded to is refused before any window opens, with code 2.
#   record_failures.sh ... WORK_DIR size_limit|reader_leaves|fifo_without_reader|second_recorder
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../session_steps.sh"
how=${6:?size_limit, reader_leaves, fifo_without_reader or second_recorder}

# wait_for_title_notice: the window's title once it tells of the stop, in TITLE.
wait_for_title_notice() {
    local deadline=$(($(now_ms) + 15000))
    until TITLE=$(xdotool getwindowname "$WINDOW" 2>/dev/null) &&
        [[ $TITLE == "DRIFTBOX: the recording stopped: "* ]]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "the window's title stays '$TITLE'"
        keys Up space Right
        sleep 0.3
    done
}

# expect_stopped_recording WHY: the title and stderr say the recording
# stopped because of WHY; the game still plays; closing it gives code 1.
expect_stopped_recording() {
    wait_for_title_notice
    only_stderr_line "the stopped recording"
    [ "$LINE" = "driftbox: ${TITLE#DRIFTBOX: }" ] || fail "stderr says '$LINE', the title '$TITLE'"
    [[ $LINE == *"$1" ]] || fail "the line does not say '$1': '$LINE'"
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the game ended with its recording"
    keys Up space Right
    wait_for_a_piece after_the_stop
    "$CLOSER" "$WINDOW" || fail "could not send the close request"
    wait_for_exit 5000
    [ "$EXIT_CODE" -eq 1 ] || fail "a game whose recording stopped ended with code $EXIT_CODE, not 1"
    echo "$how: '$LINE', the game went on, exit code 1"
}

# expect_refused WHAT: the program ended at once with code 2 and one line
# containing WHAT, and opened no window.
expect_refused() {
    wait_for_exit 5000
    [ "$EXIT_CODE" -eq 2 ] || fail "exit code $EXIT_CODE, not 2"
    only_stderr_line "the refusal"
    [[ $LINE == *"$1"* ]] || fail "the line does not say '$1': '$LINE'"
    echo "$how: '$LINE', exit code 2"
}

start_x
session=$WORK/game.session
case $how in
    size_limit)
        # 1024 bytes: the header, the first keys and a landing or two.
        (ulimit -f 1 && exec env SDL_AUDIODRIVER=dummy "$DRIFTBOX" --record "$session" \
            >"$WORK/stdout" 2>"$WORK/stderr") &
        PROGRAM_PID=$!
        find_window
        start_a_game
        expect_stopped_recording "File too large"
        size=$(stat -c %s "$session")
        [ "$size" -le 1024 ] || fail "the file grew to $size bytes"
        [ "$(tail -c 1 "$session" | od -An -c | tr -d ' ')" = '\n' ] || fail "the file ends in the middle of a line"
        replay_headless "$session"
        grep -qE '^ended the recording ends at [0-9.]+ s \(it was cut short\)$' "$WORK/replay.txt" ||
            fail "the file's replay says: $(cat "$WORK/replay.txt")"
        ;;
    reader_leaves)
        # The reader takes the header and a few keys, then leaves the pipe.
        SDL_AUDIODRIVER=dummy "$DRIFTBOX" --record - 2>"$WORK/stderr" \
            > >(head -c 400 >"$WORK/read.session") &
        PROGRAM_PID=$!
        find_window
        start_a_game
        expect_stopped_recording "Broken pipe"
        ;;
    fifo_without_reader)
        mkfifo "$WORK/fifo"
        start_program --record "$WORK/fifo" --force
        expect_refused "cannot record to $WORK/fifo: no program is reading from that pipe"
        ;;
    second_recorder)
        play_recorded_game "$session" 2
        first=$PROGRAM_PID
        # Refused before it opens a window: without a display it would
        # otherwise say that there is none.
        code=0
        DISPLAY= "$DRIFTBOX" --record "$session" --force >"$WORK/stdout" 2>"$WORK/stderr" || code=$?
        [ "$code" -eq 2 ] || fail "the second recorder: exit code $code, not 2"
        only_stderr_line "the second recorder"
        [ "$LINE" = "driftbox: cannot record to $session: another program is recording to it (the file is locked)" ] ||
            fail "the second recorder says '$LINE'"
        echo "second_recorder: '$LINE', exit code 2"
        # The lock keeps no reader out: the file replays while it is recorded.
        replay_headless "$session"
        PROGRAM_PID=$first
        keys Up space Right
        sleep 0.5
        "$CLOSER" "$WINDOW" || fail "could not send the close request"
        wait_for_exit 5000
        [ "$EXIT_CODE" -eq 0 ] || fail "the first recorder ended with code $EXIT_CODE"
        replay_headless "$session"
        expect_report "landings $(grep -c '^land ' "$session") as recorded"
        echo "the first recorder's file is whole and replays"
        ;;
    *) fail "unknown case '$how'" ;;
esac
