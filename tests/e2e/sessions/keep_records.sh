#!/usr/bin/env bash
# Keeping, in a real window. Off (the default), the program writes nothing and
# looks for nothing of its own but its settings file (strace watches its file
# calls). With --keep, a game that ends with a score is kept as a record that
# --records lists, replayed and checked, and --records 1 replays; the object
# size set on the title screen is kept and restored, with the record's score
# as the High Score.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../session_steps.sh"

command -v strace >/dev/null 2>&1 || { echo "SKIP: no strace (Debian: strace)"; exit 77; }
start_x
export HOME=$WORK/home XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME=
mkdir -p "$HOME"

# Off: nothing of the program's own is touched.
# LeakSanitizer cannot run under ptrace.
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy strace -f -qq -e trace=%file -o "$WORK/strace.txt" \
    "$DRIFTBOX" --mute >"$WORK/stdout" 2>"$WORK/stderr" &
STRACE_PID=$!
deadline=$(($(now_ms) + 10000))
until PROGRAM_PID=$(pgrep -P "$STRACE_PID" | head -1) && [ -n "$PROGRAM_PID" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "strace started no program"
    sleep 0.05
done
find_window
play_lines 1
leave_from_the_title
PROGRAM_PID=$STRACE_PID  # strace ends with the program's exit code
wait_for_exit 30000
[ "$EXIT_CODE" -eq 0 ] || fail "with keeping off the game ended with code $EXIT_CODE"
[ -z "$(find "$HOME" -mindepth 1)" ] || fail "with keeping off the home folder got: $(find "$HOME")"
# The system's libraries look for files of their own there (~/.XCompose).
grep -F "$HOME" "$WORK/strace.txt" | grep -F driftbox |
    grep -v -F "$HOME/.config/driftbox/settings\", " >"$WORK/touched.txt" || true
[ ! -s "$WORK/touched.txt" ] || fail "with keeping off the program touched: $(head -5 "$WORK/touched.txt")"
grep -F "$HOME/.config/driftbox/settings" "$WORK/strace.txt" | grep -qv ENOENT &&
    fail "the look for the settings file did more: $(grep -F "$HOME" "$WORK/strace.txt")"

# On: a game with lines is kept.
start_program --keep --mute
find_window
play_lines 2
leave_from_the_title
wait_for_exit 30000
[ "$EXIT_CODE" -eq 0 ] || fail "with --keep the game ended with code $EXIT_CODE: $(cat "$WORK/stderr")"
grep -q "^driftbox: keeping the settings in $HOME/.config/driftbox/settings" "$WORK/stderr" ||
    fail "--keep said: $(cat "$WORK/stderr")"
grep -qx "size 20" "$HOME/.config/driftbox/settings" || fail "the size was not kept: $(cat "$HOME/.config/driftbox/settings")"
check_the_one_record "$HOME/.local/share/driftbox/records"
grep -q "^Object size 20, rogue pieces on:$" "$WORK/records.txt" || fail "--records lists: $(cat "$WORK/records.txt")"
echo "kept nothing while off; kept a record of score $SCORE that lists, replays and starts the High Score"
