# Steps shared by the session cases, sourced after lib.sh.

# play_recorded_game SESSION PIECES [OPTION...]: starts the program recording
# to SESSION and plays a game in which PIECES pieces are steered and dropped,
# so that each lands; the game goes on when it returns.
play_recorded_game() {
    local session=$1 pieces=$2
    shift 2
    start_program --record "$session" "$@"
    find_window
    start_a_game
    for ((i = 0; i < pieces; ++i)); do
        keys Up space Right
        sleep 0.5
    done
}

# wait_for_a_piece NAME: shots until a piece stands in the chamber at object
# size 14, as start_a_game waits for one.
wait_for_a_piece() {
    local deadline=$(($(now_ms) + 20000))
    until shot "$1" 320 200 2>/dev/null && [ "$("$PROBE" bbox "$WORK/$1.ppm" 14 22 293 175)" != none ]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "no piece in the chamber within 20 s"
        sleep 0.1
    done
}

# replay_headless SESSION: the headless replay's report in $WORK/replay.txt;
# fails unless it exits with code 0.
replay_headless() {
    "$DRIFTBOX" --replay "$1" --headless >"$WORK/replay.txt" 2>"$WORK/replay.err" ||
        fail "the headless replay of $1 failed ($?): $(cat "$WORK/replay.err")"
}

# expect_report LINE: the headless replay's report has this whole line.
expect_report() {
    grep -qxF -- "$1" "$WORK/replay.txt" ||
        fail "the replay's report lacks '$1'; it says: $(cat "$WORK/replay.txt")"
}
