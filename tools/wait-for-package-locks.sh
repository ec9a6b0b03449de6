#!/usr/bin/env bash
# Waits while another package manager holds one of Debian's package locks (on
# a fresh desktop the automatic updates often do at first boot), saying so in
# one line, for at most WAIT seconds. Exit 0 once the locks are free, 1 when
# one is still held then.
# Usage: tools/wait-for-package-locks.sh [WAIT [LOCK_FILE...]]
set -euo pipefail
wait_seconds=${1:-300}
[ $# -gt 0 ] && shift
locks=("$@")
[ ${#locks[@]} -gt 0 ] ||
    locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
        /var/cache/apt/archives/lock)

# The first lock held, as "PID FILE"; nothing when all are free. /proc/locks
# lists every lock (dpkg's and apt's fcntl locks, flock's) by the process
# holding it and its file's device and inode: "1: POSIX ADVISORY WRITE PID
# MAJOR:MINOR:INODE START END", the numbers of the device in hexadecimal.
held() {
    local file dev ino id
    for file in "${locks[@]}"; do
        [ -e "$file" ] || continue
        read -r dev ino < <(stat -L -c '%d %i' "$file")
        id=$(printf '%02x:%02x:%d' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$ino")
        awk -v id="$id" -v file="$file" '$2 != "->" && $6 == id { print $5, file; exit }' /proc/locks
    done | head -1
}

holder=$(held)
[ -n "$holder" ] || exit 0
read -r pid file <<<"$holder"
name=$(cat "/proc/$pid/comm" 2>/dev/null || echo "?")
echo "install-deps: another package manager ($name, process $pid) holds $file; waiting for it, up to $wait_seconds s"
deadline=$((SECONDS + wait_seconds))
while [ -n "$(held)" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
        echo "install-deps: $file is still held after $wait_seconds s; going on" >&2
        exit 1
    fi
    sleep 1
done
