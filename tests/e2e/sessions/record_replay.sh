#!/usr/bin/env bash
# A session played in a real window with --record replays headless exactly:
# every landing's screen, generator state and tones and the end are as the
# file recorded them. Then the same file in the window, eight times as fast,
# with keys typed at it that must not reach the game; and an existing file is
# not written over without --force.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../session_steps.sh"

start_x
session=$WORK/played.session
play_recorded_game "$session" 8
leave_through_the_advert
wait_for_exit 5000
[ "$EXIT_CODE" -eq 0 ] || fail "the recorded game ended with code $EXIT_CODE"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"

[ "$(head -1 "$session")" = "driftbox-session 1" ] || fail "the file begins '$(head -1 "$session")'"
lands=$(grep -c '^land ' "$session" || true)
[ "$lands" -ge 4 ] || fail "only $lands landings recorded"
end=$(tail -1 "$session")
[[ $end =~ ^end\ [0-9]+\ exit\ .*screen=([0-9a-f]{16})$ ]] || fail "the last line is '$end'"
screen=${BASH_REMATCH[1]}

replay_headless "$session"
expect_report "landings $lands as recorded"
grep -qE '^ended the program ended itself at [0-9.]+ s, as recorded$' "$WORK/replay.txt" ||
    fail "the replay did not end as recorded: $(cat "$WORK/replay.txt")"
expect_report "screen $screen"

if "$DRIFTBOX" --record "$session" >"$WORK/again.out" 2>"$WORK/again.err"; then
    fail "--record wrote over an existing file"
else
    code=$?
fi
[ "$code" -eq 2 ] || fail "refusing an existing file gave code $code"
grep -qF "cannot record to $session: File exists (--force writes over it)" "$WORK/again.err" ||
    fail "refusing an existing file said: $(cat "$WORK/again.err")"

# The window's keys steer only the replay: typed at it, they change nothing.
start_program --replay "$session" --speed 8
find_window
keys Up Down Right Return s 3 Up
wait_for_exit 60000
[ "$EXIT_CODE" -eq 0 ] || fail "the replay in the window ended with code $EXIT_CODE: $(cat "$WORK/stderr")"
grep -qE "^replay: the program ended itself at [0-9.]+ s, as recorded; $lands landings as recorded$" \
    "$WORK/stdout" || fail "the replay in the window says: $(cat "$WORK/stdout")"
echo "recorded $lands landings in the window; replayed headless and in the window as recorded"
