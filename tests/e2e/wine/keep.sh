#!/usr/bin/env bash
# Keeping under Wine: with --keep the Windows program keeps its settings and
# a game with lines as a record in the player's application data
# (%APPDATA%\driftbox), --records lists it, replayed and checked, and the next
# run starts from the kept object size with the record's High Score:
#   keep.sh WINE_DRIFTBOX ... WORK_DIR
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../session_steps.sh"

start_x
roaming=$("$DRIFTBOX" --appdata | sed 's|/*$||')
[ -d "$roaming" ] || fail "no %APPDATA% in the Wine prefix: '$roaming'"
local_data=$(dirname "$roaming")/Local
# The prefix outlives a case: start, and end, with nothing kept.
rm -rf "$roaming/driftbox" "$local_data/driftbox"
trap 'rm -rf "$roaming/driftbox" "$local_data/driftbox"; cleanup' EXIT

start_program --keep --mute
find_window
play_lines 2
leave_from_the_title
wait_for_exit 30000
[ "$EXIT_CODE" -eq 0 ] || fail "with --keep the game ended with code $EXIT_CODE: $(cat "$WORK/stderr")"
grep -q "^driftbox: keeping the settings in .*AppData/Roaming/driftbox/settings" "$WORK/stderr" ||
    fail "--keep said: $(cat "$WORK/stderr")"
grep -qx "size 20" "$roaming/driftbox/settings" ||
    fail "the size was not kept: $(cat "$roaming/driftbox/settings" 2>&1)"
records=$(find "$roaming/driftbox/records" -name '*.session' | wc -l)
[ "$records" -eq 1 ] || fail "$records records kept, not 1"

"$DRIFTBOX" --records >"$WORK/records.txt" 2>"$WORK/records.err" ||
    fail "--records failed: $(cat "$WORK/records.err")"
[ ! -s "$WORK/records.err" ] || fail "--records said: $(cat "$WORK/records.err")"
line=$(grep -E '^ +1 +1 +[0-9]+ +[0-9]+ +[0-9]+:[0-9]{2}  [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}$' "$WORK/records.txt") ||
    fail "no record 1 in: $(cat "$WORK/records.txt")"
score=$(awk '{print $3}' <<<"$line")
[ "$score" -gt 0 ] || fail "record 1 has score $score"
"$DRIFTBOX" --records 1 --headless >"$WORK/replay.txt" 2>"$WORK/replay.err" ||
    fail "--records 1 --headless failed: $(cat "$WORK/replay.err")"
expect_report "score $score"

start_program --mute
find_window
wait_for_text notice2 27 1 "                            Hit SPACE to continue.."
keys space
wait_for_text title2 28 17 "Object size: 20"
high=$(text_at title2 1 25 40)
[[ $high == *"High Score: $score"* ]] || fail "the title says '$high', not High Score $score"
leave_from_the_title
wait_for_exit 30000
echo "under Wine: kept a record of score $score in $roaming/driftbox, listed, replayed, and the settings restored"
