#!/usr/bin/env bash
# A replay in the window is steered by its keys and tells where it stands in
# the window's title: --from N starts paused at landing N; Page Down, Page Up
# and Tab hold it at the landing after, before and after, showing the very
# picture of that landing however it was reached. t hands the keyboard over:
# with --record the new session replays headless on its own, its keys the
# original's up to the hand-over. --take-over N does the same from the start.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../session_steps.sh"

start_x
session=$WORK/played.session
play_recorded_game "$session" 8
leave_through_the_advert
wait_for_exit 5000
[ "$EXIT_CODE" -eq 0 ] || fail "the recorded game ended with code $EXIT_CODE"
lands=$(grep -c '^land ' "$session" || true)
[ "$lands" -ge 6 ] || fail "only $lands landings recorded"

# wait_for_title TEXT: until the window's title starts with TEXT.
wait_for_title() {
    local deadline=$(($(now_ms) + 20000)) title=
    while :; do
        title=$(xdotool getwindowname "$WINDOW" 2>/dev/null || true)
        [[ $title == "$1"* ]] && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended; waited for the title '$1'"
        [ "$(now_ms)" -lt "$deadline" ] || fail "waited for the title '$1'; it is '$title'"
        sleep 0.05
    done
}

# held_at NAME LANDING: the title says the replay is paused at LANDING, and
# the picture then is NAME.ppm.
held_at() {
    wait_for_title "DRIFTBOX replay: landing $2 of $lands,"
    [[ $(xdotool getwindowname "$WINDOW") == *", paused" ]] ||
        fail "at landing $2 the title is '$(xdotool getwindowname "$WINDOW")'"
    sleep 0.3
    shot "$1" 320 200
}

# played_on_from LANDING: the game taken over there ends through the advert,
# with code 0, and the replay says where it was taken over.
played_on_from() {
    leave_through_the_advert
    wait_for_exit 10000
    [ "$EXIT_CODE" -eq 0 ] || fail "the game taken over at landing $1 ended with code $EXIT_CODE"
    grep -qE "^replay: taken over after landing $1, at [0-9.]+ s; $1 landings as recorded before it$" \
        "$WORK/stdout" || fail "after the hand-over at $1 the replay says: $(cat "$WORK/stdout")"
}

same_picture() {
    [ "$("$PROBE" compare "$WORK/$1.ppm" "$WORK/$2.ppm" 2)" = 0 ] ||
        fail "the pictures $1 and $2 differ"
}

start_program --replay "$session" --from 3 --record "$WORK/taken.session"
find_window
held_at from_3 3
keys Next
held_at next_4 4
keys Next
held_at next_5 5
keys Prior
held_at back_4 4
same_picture next_4 back_4
keys Prior
held_at back_3 3
same_picture from_3 back_3
keys Tab
held_at step_4 4
same_picture next_4 step_4
# Taken over while paused: the game waits for the player's first key.
keys t
wait_for_title "DRIFTBOX: your game from landing 4; landing 4,"
[[ $(xdotool getwindowname "$WINDOW") == *", any key plays on" ]] ||
    fail "after the hand-over the title is '$(xdotool getwindowname "$WINDOW")'"
for ((i = 0; i < 3; ++i)); do
    keys Down space Right
    sleep 0.5
done
wait_for_title "DRIFTBOX: your game from landing 4; landing 7,"
played_on_from 4

taken=$WORK/taken.session
replay_headless "$taken"
grep -qE '^ended the program ended itself at [0-9.]+ s, as recorded$' "$WORK/replay.txt" ||
    fail "the session taken over did not replay to its end: $(cat "$WORK/replay.txt")"
# The first four landings and every key before them are the original's.
"$DRIFTBOX" --replay "$session" --headless --landings >"$WORK/original.landings"
"$DRIFTBOX" --replay "$taken" --headless --landings >"$WORK/taken.landings"
[ "$(head -4 "$WORK/original.landings")" = "$(head -4 "$WORK/taken.landings")" ] ||
    fail "the first landings differ: $(diff "$WORK/original.landings" "$WORK/taken.landings")"
fourth=$(sed -n 's/^landing 4 \([0-9]*\) .*/\1/p' "$WORK/original.landings")
awk -v t="$fourth" '$1 == "key" && $2 + 0 <= t' "$session" >"$WORK/original.keys"
awk -v t="$fourth" '$1 == "key" && $2 + 0 <= t' "$taken" >"$WORK/taken.keys"
cmp -s "$WORK/original.keys" "$WORK/taken.keys" ||
    fail "the keys up to landing 4 differ: $(diff "$WORK/original.keys" "$WORK/taken.keys")"
[ "$(grep -c '^key ' "$taken")" -gt "$(wc -l <"$WORK/taken.keys")" ] ||
    fail "the player's keys are not in the session taken over"

# --take-over N: replayed to landing N at once, then the player's.
start_program --replay "$session" --take-over 2
find_window
wait_for_title "DRIFTBOX: your game from landing 2; landing 2,"
keys Right
wait_for_title "DRIFTBOX: your game from landing 2; landing 3,"
played_on_from 2

# Headless, the landings from the third on.
"$DRIFTBOX" --replay "$session" --headless --landings --from 3 >"$WORK/from_3.landings"
[ "$(grep '^landing ' "$WORK/from_3.landings")" = "$(sed -n "3,${lands}p" "$WORK/original.landings")" ] ||
    fail "--landings --from 3 gives: $(cat "$WORK/from_3.landings")"

# A landing the recording does not have: one line, exit 2, no window.
for option in --from --take-over "--headless --landings --from"; do
    # shellcheck disable=SC2086 # the options are words of their own
    if "$DRIFTBOX" --replay "$session" $option $((lands + 1)) >"$WORK/beyond.out" 2>"$WORK/stderr"; then
        fail "$option $((lands + 1)) was accepted"
    else
        code=$?
    fi
    [ "$code" -eq 2 ] || fail "$option $((lands + 1)) gave code $code"
    only_stderr_line "$option past the last landing"
    [ "$LINE" = "driftbox: ${option##* } $((lands + 1)): $session has $lands landings" ] ||
        fail "$option past the last landing says: $LINE"
done
echo "held at landings 3 4 5 4 3 4 with the same pictures, taken over at 4 and 2; $lands landings"
