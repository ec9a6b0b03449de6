# Steps shared by the session cases, sourced after lib.sh.

# play_recorded_game SESSION PIECES [OPTION...]: starts the program recording
# to SESSION and plays a game in which PIECES pieces are steered and dropped,
# so that each lands; the game screen is showing when it returns.
play_recorded_game() {
    local session=$1 pieces=$2
    shift 2
    start_program --record "$session" "$@"
    find_window
    wait_for_text notice 27 1 "                            Hit SPACE to continue.."
    keys space
    wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
    keys space
    wait_for_game_screen game
    for ((i = 0; i < pieces; ++i)); do
        keys Up space Right
        sleep 0.5
    done
}

# wait_for_game_screen NAME: shots until the chamber's walls stand at the
# default object size (the top left wall tile and the floor at the bottom).
wait_for_game_screen() {
    local deadline=$(($(now_ms) + 20000))
    until shot "$1" 320 200 2>/dev/null && [ "$(pixel_at "$1" 7 15)" != "0 0 0" ] &&
        [ "$(pixel_at "$1" 7 15)" = "$(pixel_at "$1" 300 180)" ]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "no game screen within 20 s"
        sleep 0.1
    done
}

# leave_to_the_end: from a game, back to the title, the advert's two pages and
# the program's end.
leave_to_the_end() {
    keys Escape
    wait_for_text title_again 26 3 "                        Hit SPACE to play, ESC to end"
    keys Escape
    wait_for_text advert_1 30 1 "                            Hit SPACE to continue.."
    keys space
    local deadline=$(($(now_ms) + 15000))
    until shot advert_2 640 480 && [ "$(pixel_at advert_2 8 22)" = "0 0 0" ]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "the advert's second page did not come"
        sleep 0.1
    done
    keys space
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
