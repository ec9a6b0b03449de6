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

# play_lines LINES: at object size 20, a bar on end at the top and one at the
# bottom, chosen with "s", fill the column at the floor; then ESC.
play_lines() {
    wait_for_text notice 27 1 "                            Hit SPACE to continue.."
    keys space
    wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
    keys plus plus plus plus plus plus
    wait_for_text size20 28 17 "Object size: 20"
    keys space
    sleep 1.5
    for ((i = 0; i < $1; ++i)); do
        keys s; sleep 0.4; keys 3; sleep 0.3
        keys space Up Up Up Up Up Right; sleep 1.2
        keys s; sleep 0.4; keys 4; sleep 0.3
        keys space Down Down Down Down Down Down Right; sleep 1.2
    done
    keys Escape
    wait_for_text title_again 26 3 "                        Hit SPACE to play, ESC to end"
}

leave_from_the_title() {
    keys Escape
    wait_for_text advert_1 30 1 "                            Hit SPACE to continue.."
    keys space
    sleep 1
    keys space
}

# check_the_one_record RECORDS_DIR: the one record kept there is listed by
# --records with its score, replays headless to that score, and the next run
# starts at size 20 with the title's High Score at it. Sets SCORE.
check_the_one_record() {
    local records line high
    records=$(find "$1" -name '*.session' | wc -l)
    [ "$records" -eq 1 ] || fail "$records records kept, not 1"
    "$DRIFTBOX" --records >"$WORK/records.txt" 2>"$WORK/records.err" ||
        fail "--records failed: $(cat "$WORK/records.err")"
    [ ! -s "$WORK/records.err" ] || fail "--records said: $(cat "$WORK/records.err")"
    line=$(grep -E '^ +1 +1 +[0-9]+ +[0-9]+ +[0-9]+:[0-9]{2}  [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}$' "$WORK/records.txt") ||
        fail "no record 1 in: $(cat "$WORK/records.txt")"
    SCORE=$(awk '{print $3}' <<<"$line")
    [ "$SCORE" -gt 0 ] || fail "record 1 has score $SCORE"
    "$DRIFTBOX" --records 1 --headless >"$WORK/replay.txt" 2>"$WORK/replay.err" ||
        fail "--records 1 --headless failed: $(cat "$WORK/replay.err")"
    expect_report "score $SCORE"

    start_program --mute
    find_window
    wait_for_text notice2 27 1 "                            Hit SPACE to continue.."
    keys space
    wait_for_text title2 28 17 "Object size: 20"
    high=$(text_at title2 1 25 40)
    [[ $high == *"High Score: $SCORE"* ]] || fail "the title says '$high', not High Score $SCORE"
    leave_from_the_title
    wait_for_exit 30000
}
