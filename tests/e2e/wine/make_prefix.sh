#!/usr/bin/env bash
# Makes the tests' Wine prefix once, without a display: make_prefix.sh WRAPPER PREFIX
set -euo pipefail
wrapper=${1:?usage: make_prefix.sh WRAPPER PREFIX} prefix=${2:?}
if [ -f "$prefix/system.reg" ] && [ -f "$prefix/.ready" ]; then
    echo "the Wine prefix is ready in $prefix"
    exit 0
fi
rm -rf "$prefix"
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY "$wrapper" --boot
touch "$prefix/.ready"
echo "made the Wine prefix in $(( ($(date +%s%N) - start) / 1000000 )) ms"
