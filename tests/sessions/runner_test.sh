#!/usr/bin/env bash
# The corpus's guards, on copies of its files:
#   runner_test.sh CORPUS_DIR DRIFTBOX WORK_DIR differs|versions
# differs: a session whose landing no longer replays, and one whose report
# is not what is committed, each fail the run, which names the file and, for
# the first, the landing where the replay parted from its recording.
# versions: a session from an earlier release replays without a word; one
# from a later release than this program gets one line of note and replays
# the same.
set -euo pipefail
corpus=$(cd "${1:?usage: runner_test.sh CORPUS_DIR DRIFTBOX WORK_DIR differs|versions}" && pwd)
driftbox=${2:?}
work=${3:?}
case_name=${4:?}
rm -rf "$work"
mkdir -p "$work/corpus"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

steered=window_own_keys_rogues_off_pause_shape_prompt_closed
page=page_sizes_rogues_pause_shape_prompt_two_games_advert_exit

case $case_name in
    differs)
        cp "$corpus/$steered".* "$corpus/$page".* "$work/corpus/"
        # The third landing's screen, one digit changed.
        awk '/^land / && ++n == 3 {
            i = index($0, "screen=") + 7
            $0 = substr($0, 1, i - 1) (substr($0, i, 1) == "0" ? "1" : "0") substr($0, i + 1)
        } { print }' \
            "$corpus/$steered.session" >"$work/corpus/$steered.session"
        sed -i 's/^best 0$/best 10/' "$work/corpus/$page.replay"
        code=0
        bash "$corpus/replay_corpus.sh" "$work/corpus" "$driftbox" >"$work/out" 2>&1 || code=$?
        [ "$code" -eq 1 ] || fail "the run of two differing sessions exits $code: $(cat "$work/out")"
        grep -qF "FAIL $steered.session: its replay differs from $steered.replay" "$work/out" ||
            fail "the run does not name $steered.session: $(cat "$work/out")"
        grep -qE "stderr: driftbox: $steered.session: the replay differs from its recording at [0-9.]+ s: landing 3 \(recorded at [0-9.]+ s\) differs in the screen$" \
            "$work/out" || fail "the run does not say which landing differs: $(cat "$work/out")"
        grep -qF "FAIL $page.session: its replay differs from $page.replay" "$work/out" ||
            fail "the run does not name $page.session: $(cat "$work/out")"
        grep -qxF -- "    -best 10" "$work/out" && grep -qxF -- "    +best 0" "$work/out" ||
            fail "the run does not show the line that differs: $(cat "$work/out")"
        grep -qxF "0 passed, 2 failed" "$work/out" || fail "the run's count: $(cat "$work/out")"
        echo "both differing sessions are named, the first with its landing"
        ;;
    versions)
        version=$("$driftbox" --version | sed -n 's/^driftbox //p')
        [[ $version =~ ^[0-9]+(\.[0-9]+)*$ ]] || fail "this program's version is '$version'"
        later=$((${version%%.*} + 1)).0.0
        expected=$(head -n -1 "$corpus/$steered.replay")
        for recorded_by in 0.9.0 "$later"; do
            file=$work/corpus/by-$recorded_by.session
            sed "s/^program .*/program $recorded_by/" "$corpus/$steered.session" >"$file"
            "$driftbox" --replay "$file" --headless >"$work/out" 2>"$work/err" ||
                fail "a session of driftbox $recorded_by: exit $?: $(cat "$work/err")"
            [ "$(cat "$work/out")" = "$expected" ] ||
                fail "a session of driftbox $recorded_by replays as: $(cat "$work/out")"
            if [ "$recorded_by" = "$later" ]; then
                [ "$(cat "$work/err")" = "driftbox: note: $file was recorded by driftbox $later, a later release than this one ($version)" ] ||
                    fail "a session of a later release gets: '$(cat "$work/err")'"
            else
                [ ! -s "$work/err" ] || fail "a session of an earlier release gets: $(cat "$work/err")"
            fi
        done
        echo "an earlier release's session replays silently; a later one's ($later) with one note"
        ;;
    *) fail "unknown case '$case_name'" ;;
esac
