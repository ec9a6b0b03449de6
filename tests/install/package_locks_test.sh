#!/usr/bin/env bash
# tools/install-deps.sh waits while another package manager holds a package
# lock, with a line saying so, and goes on once it is free or the wait is
# over. Here the locks are private files that this test holds with flock:
#   package_locks_test.sh WORK_DIR
set -euo pipefail
WORK=${1:?usage: package_locks_test.sh WORK_DIR}
WAIT=$(dirname "$0")/../../tools/wait-for-package-locks.sh
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$WORK"
mkdir -p "$WORK"
free=$WORK/free.lock
held=$WORK/held.lock
touch "$free" "$held"
HOLDER=
trap '[ -z "$HOLDER" ] || kill "$HOLDER" 2>/dev/null || true' EXIT

# hold SECONDS: holds $held with flock in the background, from now.
hold() {
    flock "$held" sleep "$1" &
    HOLDER=$!
    local tries=0
    until grep -q " $HOLDER " /proc/locks; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || fail "the test's own lock was not taken"
        sleep 0.02
    done
}

# case NAME HOLD_SECONDS WAIT_SECONDS CODE LINES MIN_S MAX_S: the wait's exit
# code, its number of output lines (stdout and stderr) and its time.
case_() {
    local name=$1 hold_for=$2 wait_for=$3 code=$4 lines=$5 min=$6 max=$7
    [ "$hold_for" -eq 0 ] || hold "$hold_for"
    local start=$SECONDS got=0
    "$WAIT" "$wait_for" "$free" "$held" >"$WORK/$name.out" 2>&1 || got=$?
    local took=$((SECONDS - start))
    [ "$got" -eq "$code" ] || fail "$name: exit code $got, not $code: $(cat "$WORK/$name.out")"
    [ "$(grep -c '' "$WORK/$name.out" || true)" -eq "$lines" ] ||
        fail "$name: said '$(cat "$WORK/$name.out")'"
    [ "$took" -ge "$min" ] && [ "$took" -le "$max" ] || fail "$name: took $took s, not $min to $max"
    [ "$lines" -eq 0 ] || grep -q "process $HOLDER) holds $held; waiting for it, up to $wait_for s" \
        "$WORK/$name.out" || fail "$name: the line does not name the lock and its holder: $(cat "$WORK/$name.out")"
    if [ -n "$HOLDER" ]; then
        kill "$HOLDER" 2>/dev/null || true
        wait "$HOLDER" 2>/dev/null || true
        HOLDER=
    fi
    echo "$name: exit code $got after $took s: $(head -1 "$WORK/$name.out")"
}

case_ free 0 30 0 0 0 1
case_ released_while_waiting 3 30 0 1 2 6
case_ still_held_at_the_end 20 2 1 2 2 5
