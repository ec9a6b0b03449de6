#!/usr/bin/env bash
# What --replay --headless says where it cannot be taken as it stands: a
# result that cannot be written (a full device, stdout closed) is one line on
# stderr with code 1; a file without a single check says there is nothing to
# compare; a long program version is cut in the note about it.
#   replay_output.sh ... WORK_DIR SESSION
source "$(dirname "$0")/../lib.sh"
SESSION=${6:?a recorded session that ends itself}

# replay_to OUTPUT WHAT: the headless replay with stdout on OUTPUT ("closed"
# closes it), its stderr in $WORK/stderr, its code in EXIT_CODE.
replay_to() {
    EXIT_CODE=0
    case $1 in
        closed) "$DRIFTBOX" --replay "$SESSION" --headless >&- 2>"$WORK/stderr" || EXIT_CODE=$? ;;
        *) "$DRIFTBOX" --replay "$SESSION" --headless >"$1" 2>"$WORK/stderr" || EXIT_CODE=$? ;;
    esac
}

for output in /dev/full closed; do
    replay_to "$output"
    [ "$EXIT_CODE" -eq 1 ] || fail "the result to $output: exit code $EXIT_CODE, not 1"
    only_stderr_line "the result to $output"
    case $LINE in
        "driftbox: cannot write to standard output: "*) ;;
        *) fail "the result to $output: the line does not say it could not write: '$LINE'" ;;
    esac
    echo "the result to $output: '$LINE', exit code 1"
done

# The same game without its land and end lines replays, but shows nothing.
unchecked=$WORK/unchecked.session
grep -v -e '^land ' -e '^end ' "$SESSION" >"$unchecked"
"$DRIFTBOX" --replay "$unchecked" --headless >"$WORK/stdout" 2>"$WORK/stderr" ||
    fail "the file without checks: exit code $?"
grep -qxF 'landings 0 (no checks to compare)' "$WORK/stdout" ||
    fail "the file without checks reports: $(cat "$WORK/stdout")"
only_stderr_line "the file without checks"
[ "$LINE" = "driftbox: warning: $unchecked holds no checks to compare (no land line, no end exit line)" ] ||
    fail "the file without checks warns: '$LINE'"
echo "a file without checks: '$LINE'"

# The program line of a later release, 400 characters long, is cut to a few
# in the note about it.
long=$WORK/long_version.session
long_version=9$(printf '.9%.0s' $(seq 200))
sed "s/^program .*/program $long_version/" "$SESSION" >"$long"
"$DRIFTBOX" --replay "$long" --headless >"$WORK/stdout" 2>"$WORK/stderr" ||
    fail "the long program line: exit code $?"
only_stderr_line "the long program line"
[ "${#LINE}" -lt 250 ] || fail "the note echoes the whole program line: ${#LINE} characters"
case $LINE in
    "driftbox: note: $long was recorded by driftbox 9.9.9.9.9.9.9.9.9.9.9.9....,"*) ;;
    *) fail "the long program line's note: '$LINE'" ;;
esac
echo "a long program line is cut: '$LINE'"
