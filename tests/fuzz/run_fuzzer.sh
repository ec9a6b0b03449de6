#!/usr/bin/env bash
# Runs a fuzzer for a given time from its checked-in seeds: corpus/ for the
# key-script fuzzer, session_corpus/ and the sessions of tests/sessions/ for
# the session reader's.
# Usage: tests/fuzz/run_fuzzer.sh FUZZER SECONDS WORK_DIR [JOBS [fresh]]
# New inputs go to WORK_DIR/corpus (the seeds stay as they are) and are used
# again by the next run, unless "fresh" asks to start from the seeds alone; an
# input that breaks a rule is kept as WORK_DIR/crash-* and the run fails. With
# JOBS above 1, that many fuzzing processes run side by side (libFuzzer's fork
# mode).
set -euo pipefail

fuzzer=${1:?usage: run_fuzzer.sh FUZZER SECONDS WORK_DIR}
seconds=${2:?usage: run_fuzzer.sh FUZZER SECONDS WORK_DIR}
work_dir=${3:?usage: run_fuzzer.sh FUZZER SECONDS WORK_DIR}
jobs=${4:-1}
[ "${5:-}" = fresh ] && rm -rf "$work_dir"
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work_dir/corpus"
case $(basename "$fuzzer") in
    session_reader_fuzzer)
        # The sessions every build must replay seed it too.
        mkdir -p "$work_dir/replayed"
        cp "$here"/../sessions/*.session "$work_dir/replayed/"
        seeds=("$here/session_corpus" "$work_dir/replayed") max_len=16384
        ;;
    *) seeds=("$here/corpus") max_len=2048 ;;
esac

log=$work_dir/fuzz.log
status=0
fork=()
[ "$jobs" -gt 1 ] && fork=(-fork="$jobs")
"$fuzzer" "${fork[@]}" -max_total_time="$seconds" -timeout=60 -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$work_dir/" "$work_dir/corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?

# The last status line carries the coverage (cov: edges, ft: features).
grep -E '^#[0-9]+(:|[[:space:]]+(DONE|pulse|NEW|REDUCE))' "$log" | tail -1 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
if [ "$status" -ne 0 ]; then
    echo "fuzzer: failed (exit $status); the end of $log:" >&2
    tail -40 "$log" >&2
fi
exit "$status"
