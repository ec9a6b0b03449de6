#!/usr/bin/env bash
# A recording cut short keeps every key up to the cut and replays to it: the
# window closed during a game and the program stopped by SIGTERM (the file
# ends "closed"), and the program killed outright (no end line at all). Each replays headless with every
# landing as recorded, and says where its recording ends.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../session_steps.sh"

start_x
closed=$WORK/closed.session
play_recorded_game "$closed" 6
"$CLOSER" "$WINDOW" || fail "could not send the close request"
wait_for_exit 5000
[ "$EXIT_CODE" -eq 0 ] || fail "closing the window gave code $EXIT_CODE"
[[ $(tail -1 "$closed") =~ ^end\ [0-9]+\ closed$ ]] || fail "the closed session ends '$(tail -1 "$closed")'"
lands=$(grep -c '^land ' "$closed" || true)
[ "$lands" -ge 3 ] || fail "only $lands landings recorded before the close"
replay_headless "$closed"
expect_report "landings $lands as recorded"
grep -qE '^ended the recording ends at [0-9.]+ s \(it was closed there\)$' "$WORK/replay.txt" ||
    fail "the closed session's replay says: $(cat "$WORK/replay.txt")"

stopped=$WORK/stopped.session
play_recorded_game "$stopped" 4
kill -TERM "$PROGRAM_PID"
wait_for_exit 5000
[ "$EXIT_CODE" -eq 143 ] || fail "SIGTERM gave code $EXIT_CODE"
[[ $(tail -1 "$stopped") =~ ^end\ [0-9]+\ closed$ ]] || fail "the stopped session ends '$(tail -1 "$stopped")'"
replay_headless "$stopped"
expect_report "landings $(grep -c '^land ' "$stopped") as recorded"

killed=$WORK/killed.session
play_recorded_game "$killed" 6 --force
keys Up Down
# The notice's and title's SPACE, three keys for each piece and the last two
# are in the file while the program runs: each line is written as it comes.
deadline=$(($(now_ms) + 5000))
until [ "$(grep -c '^key ' "$killed" || true)" -eq $((2 + 3 * 6 + 2)) ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "$(grep -c '^key ' "$killed") keys in the file, not 22"
    sleep 0.05
done
kill -KILL "$PROGRAM_PID"
wait_for_exit 2000
grep -q '^end ' "$killed" && fail "a killed session has an end line"
lands=$(grep -c '^land ' "$killed" || true)
replay_headless "$killed"
expect_report "landings $lands as recorded"
grep -qE '^ended the recording ends at [0-9.]+ s \(it was cut short\)$' "$WORK/replay.txt" ||
    fail "the killed session's replay says: $(cat "$WORK/replay.txt")"
echo "closed and killed sessions kept their keys and replayed to their ends"
