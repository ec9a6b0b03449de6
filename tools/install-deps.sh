#!/usr/bin/env bash
# Installs the Debian packages a target needs, only those that are missing.
# Usage: tools/install-deps.sh play|test|bench
set -euo pipefail

common=(g++ cmake make pkg-config libsdl2-dev libpng-dev fonts-spleen gzip)
case "${1:-play}" in
    play) wanted=("${common[@]}") ;;
    test) wanted=("${common[@]}" libgtest-dev xvfb xdotool x11-apps) ;;
    bench) wanted=("${common[@]}" xvfb xdotool) ;;
    *) echo "install-deps: unknown target '$1' (use play, test or bench)" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
