#!/usr/bin/env bash
# Records the corpus's desktop sessions: the program in a real window on an X
# server of its own (Xvfb), typed at by xdotool, as the end-to-end tests drive
# it (tests/e2e/lib.sh).
#   record_window.sh DRIFTBOX XWD_PROBE X_CLOSE_WINDOW FONT WORK_DIR OUT_DIR [NAME...]
# Writes OUT_DIR/NAME.session for each session named (all without names) and
# checks that it holds what it is for. Timing in a window is never the same
# twice: a run that missed what it was for fails, and is simply run again.
out=${6:?usage: record_window.sh DRIFTBOX XWD_PROBE X_CLOSE_WINDOW FONT WORK_DIR OUT_DIR [NAME...]}
source "$(dirname "$0")/../../e2e/lib.sh" "${@:1:5}"
shift 6
mkdir -p "$out"
out=$(cd "$out" && pwd)

prompt="                        Hit SPACE to play, ESC to end"
wait_for_title() { wait_for_text "${1:-title}" 26 3 "$prompt"; }
wait_for_size() { wait_for_text "size_$1" 28 17 "Object size: $1"; }
# steer_pieces N: N pieces moved, turned and dropped, each left to land.
steer_pieces() {
    for ((i = 0; i < $1; ++i)); do
        keys Up space Right
        sleep 0.6
    done
}
start_recording() {
    SESSION=$out/$1.session
    start_program --record "$SESSION" --force
    find_window
    wait_for_text notice 27 1 "                            Hit SPACE to continue.."
    keys space
    wait_for_title
}
# From the title screen: ESC, then SPACE on each of the advert's pages.
leave_from_the_title() {
    keys Escape
    wait_for_text advert_1 30 1 "                            Hit SPACE to continue.."
    keys space
    sleep 1
    keys space
    wait_for_exit 10000
    [ "$EXIT_CODE" -eq 0 ] || fail "$SESSION: the program ended with code $EXIT_CODE"
}
expect_in_file() {
    grep -qE -- "$1" "$SESSION" || fail "$SESSION has no line like '$1'"
}
expect_end() {
    local last
    last=$(tail -1 "$SESSION")
    [[ $last =~ $1 ]] || fail "$SESSION ends '$last'"
}
report() {
    "$DRIFTBOX" --replay "$SESSION" --headless >"$WORK/replay.txt" 2>&1 ||
        fail "$SESSION does not replay: $(cat "$WORK/replay.txt")"
    echo "$(basename "$SESSION"): $(grep -c '^land ' "$SESSION") landings, $(wc -c <"$SESSION") bytes;" \
        "$(tr '\n' ' ' <"$WORK/replay.txt")"
}

# A game at each object size from 8 to 20, rogue pieces on, then the advert.
window_every_size_8_to_20_advert_exit() {
    start_recording "${FUNCNAME[0]}"
    keys minus minus minus minus minus minus
    wait_for_size 8
    for size in 8 9 10 11 12 13 14 15 16 17 18 19 20; do
        keys space
        sleep 1.5
        steer_pieces 3
        keys Escape
        wait_for_title "title_$size"
        if [ "$size" -lt 20 ]; then
            keys plus
            wait_for_size $((size + 1))
        fi
    done
    leave_from_the_title
    expect_end '^end [0-9]+ exit '
    [ "$(grep -c '^land ' "$SESSION")" -ge 30 ] || fail "$SESSION: too few landings"
}

# Rogue pieces off, five control keys of every kind set with F2 (a letter,
# Alt with a letter, a grey cursor key, Shift with a function key, another
# letter for the pause); a game steered with them, paused, the shape prompt
# answered after wrong keys; the window closed during the game.
window_own_keys_rogues_off_pause_shape_prompt_closed() {
    start_recording "${FUNCNAME[0]}"
    keys F1
    wait_for_text rogues_off 28 17 "Object size: 14  (+/-)    Rogue pieces OFF (F1)"
    keys F2
    sleep 0.5
    keys r alt+d Home shift+F5 p
    wait_for_title own_keys_title
    keys space
    sleep 1.5
    for ((i = 0; i < 3; ++i)); do
        keys Home r r alt+d
        sleep 0.7
    done
    # The default keys no longer steer; the new pause key pauses.
    keys Up space
    sleep 0.3
    keys p
    sleep 1.2
    keys x
    sleep 0.3
    keys s
    sleep 0.4
    keys 7 Escape Right 2
    sleep 0.3
    keys shift+F5 shift+F5 r alt+d
    sleep 0.8
    for ((i = 0; i < 2; ++i)); do
        keys shift+F5 r alt+d
        sleep 0.7
    done
    "$CLOSER" "$WINDOW" || fail "could not send the close request"
    wait_for_exit 5000
    [ "$EXIT_CODE" -eq 0 ] || fail "closing the window gave code $EXIT_CODE"
    expect_end '^end [0-9]+ closed$'
    expect_in_file '^key [0-9+]+ ext-20$'
}

# Rogue pieces off at object size 20: chosen bars make line after line (a
# score of 110), then dropped pieces fill the chamber; the game over and its
# burst; a second game, stopped by SIGTERM.
window_lines_past_100_game_over_second_game_sigterm() {
    start_recording "${FUNCNAME[0]}"
    keys F1 plus plus plus plus plus plus
    wait_for_text big_no_rogues 28 17 "Object size: 20  (+/-)    Rogue pieces OFF (F1)"
    keys space
    sleep 1.5
    for ((line = 0; line < 11; ++line)); do
        # A four-cell bar stood on end at the top, a three-cell one below it.
        keys s 3 space Up Up Up Up Right
        sleep 1.1
        keys s 4 space Down Down Down Down Down Right
        sleep 1.1
    done
    for ((i = 0; i < 45; ++i)); do
        keys Right
        sleep 0.35
    done
    # The game-over tones; SPACE starts the burst, which ends on the title.
    sleep 3
    keys space
    wait_for_title after_game_over
    keys space
    sleep 1.5
    steer_pieces 3
    kill -TERM "$PROGRAM_PID"
    wait_for_exit 5000
    [ "$EXIT_CODE" -eq 143 ] || fail "SIGTERM gave code $EXIT_CODE"
    expect_end '^end [0-9]+ closed$'
}

# Midnight during a game (the zone set so that the local time passes it 25 s
# after the start), a stall of the whole program (SIGSTOP for 0.8 s) that
# makes its time jump, and SIGKILL: a file cut short with no end line.
window_midnight_stall_jump_sigkill() {
    local utc offset
    utc=$((10#$(date -u +%H) * 3600 + 10#$(date -u +%M) * 60 + 10#$(date -u +%S)))
    offset=$(((utc - (86400 - 25) + 86400) % 86400))
    export TZ
    TZ=$(printf 'ZZZ+%02d:%02d:%02d' $((offset / 3600)) $((offset / 60 % 60)) $((offset % 60)))
    start_recording "${FUNCNAME[0]}"
    unset TZ
    keys space
    sleep 1.5
    steer_pieces 10
    kill -STOP "$PROGRAM_PID"
    sleep 0.8
    kill -CONT "$PROGRAM_PID"
    steer_pieces 25
    kill -KILL "$PROGRAM_PID"
    wait_for_exit 3000
    grep -q '^end ' "$SESSION" && fail "$SESSION: a killed session has an end line"
    expect_in_file '^jump '
    expect_in_file '^clock 8637[0-9]\.'
}

start_x
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(window_every_size_8_to_20_advert_exit
    window_own_keys_rogues_off_pause_shape_prompt_closed
    window_lines_past_100_game_over_second_game_sigterm window_midnight_stall_jump_sigkill)
for name in "${names[@]}"; do
    "$name"
    report
done
