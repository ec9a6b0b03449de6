#!/usr/bin/env bash
# Under Wine: --version, --help and a refused line print as Linux's do, byte
# for byte. A game recorded by the Windows program to a path with spaces and
# letters beyond ASCII replays headless as recorded, under Wine and on Linux
# alike; and every session given replays headless under Wine with the very
# report and exit code of the Linux program:
#   sessions.sh LINUX_DRIFTBOX ... WORK_DIR WINE_DRIFTBOX CORPUS_FILE...
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../session_steps.sh"
LINUX=$DRIFTBOX
WINE=${6:?the Windows program under Wine}
shift 6
[ $# -gt 0 ] || fail "no corpus sessions given"

windows_path() { "$WINE" --winepath "$1"; }

# report PROGRAM FILE NAME: the headless replay's lines in NAME.out (the same
# bytes on every system, line ends too), its stderr in NAME.err and its code
# in NAME.code.
report() {
    local code=0
    "$1" --replay "$2" --headless >"$WORK/$3.out" 2>"$WORK/$3.err" || code=$?
    echo "$code" >"$WORK/$3.code"
}

# same_report NAME LINUX_PATH WINDOWS_PATH: both programs said the same, the
# paths aside.
same_report() {
    cmp -s "$WORK/$1-linux.code" "$WORK/$1-wine.code" ||
        fail "$1: exit code $(cat "$WORK/$1-linux.code") on Linux, $(cat "$WORK/$1-wine.code") under Wine"
    cmp -s "$WORK/$1-linux.out" "$WORK/$1-wine.out" ||
        fail "$1: the reports differ: $(diff "$WORK/$1-linux.out" "$WORK/$1-wine.out" | head -5)"
    local linux wine
    linux=$(sed "s|$2|FILE|g" "$WORK/$1-linux.err")
    wine=$(sed "s|$(sed 's/[\\.]/\\&/g' <<<"$3")|FILE|g" "$WORK/$1-wine.err")
    [ "$linux" = "$wine" ] || fail "$1: stderr on Linux '$linux', under Wine '$wine'"
}

# Wine's server, once started, keeps the display it was started on: every
# Wine program of the case runs on the case's own.
start_x
# --version, --help and a refused line print where they were asked for, as
# Linux's do.
for words in --version --help "--scale 9"; do
    # shellcheck disable=SC2086
    linux_code=0 && "$LINUX" $words >"$WORK/words-linux.out" 2>"$WORK/words-linux.err" || linux_code=$?
    # shellcheck disable=SC2086
    wine_code=0 && "$WINE" $words >"$WORK/words-wine.out" 2>"$WORK/words-wine.err" || wine_code=$?
    [ "$wine_code" = "$linux_code" ] || fail "$words: exit code $wine_code under Wine, $linux_code on Linux"
    cmp -s "$WORK/words-linux.out" "$WORK/words-wine.out" && cmp -s "$WORK/words-linux.err" "$WORK/words-wine.err" ||
        fail "$words: under Wine the program printed $(head -c 300 "$WORK/words-wine.out" "$WORK/words-wine.err")"
done

mkdir -p "$WORK/My Sessions/Zoë's"
session="$WORK/My Sessions/Zoë's/first game.session"
session_w=$(windows_path "$session")
[ -n "$session_w" ] || fail "winepath gave no Windows path for $session"
DRIFTBOX=$WINE play_recorded_game "$session_w" 4
leave_through_the_advert
wait_for_exit 10000
[ "$EXIT_CODE" -eq 0 ] || fail "the game recorded under Wine ended with code $EXIT_CODE"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"
[ -s "$session" ] || fail "no session at $session (the program was given $session_w)"
lands=$(grep -c '^land ' "$session" || true)
[ "$lands" -ge 2 ] || fail "only $lands landings recorded under Wine"
grep -q $'\r' "$session" && fail "the session has Windows' line ends"

report "$LINUX" "$session" recorded-linux
report "$WINE" "$session_w" recorded-wine
[ "$(cat "$WORK/recorded-wine.code")" -eq 0 ] ||
    fail "under Wine the recording does not replay: $(cat "$WORK/recorded-wine.err")"
same_report recorded "$session" "$session_w"
grep -qxF "landings $lands as recorded" "$WORK/recorded-wine.out" ||
    fail "the replay's report: $(cat "$WORK/recorded-wine.out")"

# An existing file is not written over without --force, as on Linux.
code=0
"$WINE" --record "$session_w" >"$WORK/again.out" 2>"$WORK/again.err" || code=$?
[ "$code" -eq 2 ] || fail "refusing an existing file gave code $code"
grep -qF "cannot record to $session_w: File exists (--force writes over it)" "$WORK/again.err" ||
    fail "refusing an existing file said: $(cat "$WORK/again.err")"

checked=0
for file in "$@"; do
    name=$(basename "$file")
    report "$LINUX" "$file" "$name-linux"
    report "$WINE" "$(windows_path "$file")" "$name-wine"
    same_report "$name" "$file" "$(windows_path "$file")"
    checked=$((checked + 1))
done
echo "recorded $lands landings under Wine to '$session_w'; it and $checked corpus sessions replay as on Linux"
