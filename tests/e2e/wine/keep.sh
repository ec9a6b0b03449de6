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
check_the_one_record "$roaming/driftbox/records"
echo "under Wine: kept a record of score $SCORE in $roaming/driftbox, listed, replayed, and the settings restored"
