#!/usr/bin/env bash
# Writes NAME.replay beside each NAME.session given: what
# `DRIFTBOX --replay NAME.session --headless` prints, then "exit CODE", as
# replay_corpus.sh compares it. For a session new to the corpus only: the
# files already there are what every later build must print.
#   write_expected.sh DRIFTBOX SESSION...
set -euo pipefail
driftbox=$(realpath "${1:?usage: write_expected.sh DRIFTBOX SESSION...}")
shift
for session in "$@"; do
    dir=$(dirname "$session") name=$(basename "$session" .session)
    [ -e "$dir/$name.replay" ] && { echo "write_expected: $dir/$name.replay is there already" >&2; exit 1; }
    code=0
    (cd "$dir" && "$driftbox" --replay "$name.session" --headless >"$name.replay") || code=$?
    echo "exit $code" >>"$dir/$name.replay"
    echo "$dir/$name.replay: exit $code"
done
