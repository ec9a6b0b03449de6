#!/usr/bin/env bash
# Replays every session of a corpus folder with a build of the program and
# compares what it prints with what is committed beside it.
#   replay_corpus.sh DIR COMMAND...
# For each DIR/NAME.session, `COMMAND --replay NAME.session --headless` runs in
# DIR (so that any build finds the file by a plain relative name: under Node,
# an emulator or Wine alike; a word of COMMAND that names a file from here is
# made absolute first). Its standard output followed by a line
# "exit CODE" must be DIR/NAME.replay, byte for byte, and it must write
# nothing to stderr. A session that differs is named with the replay's own
# line, which says where it parted from its recording (the landing), and with
# the lines that differ. Exit 1 if any differs.
set -uo pipefail

dir=${1:?usage: replay_corpus.sh DIR COMMAND...}
shift
[ $# -gt 0 ] || { echo "usage: replay_corpus.sh DIR COMMAND..." >&2; exit 2; }
# The command's files named from here keep working from DIR.
command=()
for word in "$@"; do
    if [[ $word != /* && $word == */* && -e $word ]]; then word=$PWD/$word; fi
    command+=("$word")
done
set -- "${command[@]}"
cd "$dir" || exit 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
start=$(date +%s%N)
shopt -s nullglob
sessions=(*.session)
[ ${#sessions[@]} -gt 0 ] || { echo "replay_corpus: no sessions in $dir" >&2; exit 2; }
for session in "${sessions[@]}"; do
    name=${session%.session}
    code=0
    "$@" --replay "$session" --headless >"$work/out" 2>"$work/err" </dev/null || code=$?
    echo "exit $code" >>"$work/out"
    if [ ! -f "$name.replay" ]; then
        echo "FAIL $session: no $name.replay beside it; this build printed:"
        sed 's/^/    /' "$work/out"
        failed=$((failed + 1))
    elif cmp -s "$work/out" "$name.replay" && [ ! -s "$work/err" ]; then
        passed=$((passed + 1))
    else
        echo "FAIL $session: its replay differs from $name.replay"
        [ -s "$work/err" ] && sed 's/^/    stderr: /' "$work/err"
        diff -u --label "$name.replay" --label "this build" "$name.replay" "$work/out" |
            tail -n +3 | sed 's/^/    /'
        failed=$((failed + 1))
    fi
done
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "replayed ${#sessions[@]} sessions in $elapsed ms with: $*"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
