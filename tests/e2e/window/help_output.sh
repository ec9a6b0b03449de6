#!/usr/bin/env bash
# --help and --version print to stdout and end with code 0; when the text
# cannot be written (a full device, stdout closed), one line on stderr says so, with code 1.
# -h is --help.
source "$(dirname "$0")/../lib.sh"

for option in --help --version; do
    code=0
    "$DRIFTBOX" "$option" >"$WORK/stdout" 2>"$WORK/stderr" || code=$?
    [ "$code" -eq 0 ] || fail "$option: exit code $code"
    [ -s "$WORK/stdout" ] && [ ! -s "$WORK/stderr" ] || fail "$option: printed nothing, or to stderr"

    for output in /dev/full closed; do
        code=0
        if [ "$output" = closed ]; then
            "$DRIFTBOX" "$option" >&- 2>"$WORK/stderr" || code=$?
        else
            "$DRIFTBOX" "$option" >"$output" 2>"$WORK/stderr" || code=$?
        fi
        [ "$code" -eq 1 ] || fail "$option to $output: exit code $code, not 1"
        only_stderr_line "$option to $output"
        case $LINE in
            "driftbox: cannot write"*) ;;
            *) fail "$option to $output: the line does not say that it could not write: '$LINE'" ;;
        esac
        echo "$option to $output: '$LINE', exit code 1"
    done
done

"$DRIFTBOX" --help >"$WORK/long"
"$DRIFTBOX" -h >"$WORK/short" || fail "-h: exit code $?"
cmp -s "$WORK/long" "$WORK/short" || fail "-h does not print what --help prints"
grep -q '^keys in play:' "$WORK/long" || fail "--help does not list the keys"
echo "-h prints the help and the keys, as --help does"
