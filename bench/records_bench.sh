#!/usr/bin/env bash
# `make bench`'s records figures: `driftbox --records` over 10,000 kept
# records (copies of one kept game, each a text of its own), with every
# record already checked, with one changed since, and the cost of checking a
# record that is new (replayed headless), from a few hundred. Prints a table.
# Usage: bench/records_bench.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: bench/records_bench.sh BUILD_DIR}
program="$build/driftbox"
seed="$(dirname "$0")/record_seed.session"
count=${BENCH_RECORDS:-10000}
fresh=${BENCH_FRESH_RECORDS:-200}
[ -x "$program" ] || { echo "bench: $program is not built" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/driftbox-records.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME=
records=$HOME/.local/share/driftbox/records
mkdir -p "$HOME/.config/driftbox" "$records"
: >"$HOME/.config/driftbox/settings"

# make_records N: N records, each the seed with a comment of its own.
make_records() {
    rm -rf "$records" "$HOME/.cache"
    mkdir -p "$records"
    local first rest
    first=$(head -1 "$seed")
    rest=$(tail -n +2 "$seed")
    for ((i = 1; i <= $1; ++i)); do
        printf '%s\n# copy %d\n%s\n' "$first" "$i" "$rest" >"$records/20250101-000000-1-$i.session"
    done
}

seconds() {
    local start end
    start=$(date +%s%N)
    "$program" --records >"$work/list.txt" 2>"$work/list.err" || {
        echo "bench: --records failed: $(cat "$work/list.err")" >&2
        exit 1
    }
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

echo "bench: $fresh new records, then $count" >&2
make_records "$fresh"
fresh_time=$(seconds)
make_records "$count"
seconds >/dev/null  # checks them all once, as the first listing after they were kept
known=$(seconds)
printf '%s\n# changed\n' "$(cat "$records/20250101-000000-1-7.session")" >"$records/20250101-000000-1-7.session"
changed=$(seconds)
size=$(du -sk "$records" | cut -f1)

per_record=$(awk -v t="$fresh_time" -v n="$fresh" 'BEGIN { printf "%.1f", t * 1000 / n }')
verdict() { awk -v t="$1" 'BEGIN { print (t < 1.0) ? "met" : "NOT met" }'; }
printf '%-52s %12s %10s %s\n' "records ($count of $(wc -c <"$seed") bytes, ${size} KB)" figure goal ""
printf '%-52s %10s s %10s %s\n' "--records, every record checked before" "$known" "< 1 s" "$(verdict "$known")"
printf '%-52s %10s s %10s %s\n' "--records, one record changed since" "$changed" "< 1 s" "$(verdict "$changed")"
printf '%-52s %9s ms %10s\n' "checking a new record (a 70 s game; $fresh of them)" "$per_record" "-"
