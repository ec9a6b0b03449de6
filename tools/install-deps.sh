#!/usr/bin/env bash
# Installs the Debian packages a target needs, only those that are missing.
# Usage: tools/install-deps.sh play|test|bench|web|fuzz|deb
set -euo pipefail

common=(g++ cmake make pkg-config libsdl2-dev libx11-dev libpng-dev libxxhash-dev fonts-spleen gzip)
# The browser build: emscripten, Node.js for emcc, the site's tool and the
# page's test tools, esbuild to minify the page's scripts.
web=(emscripten nodejs npm esbuild)
# The key-script fuzzer: clang 14 and its libFuzzer runtime.
fuzz=(clang-14 libclang-rt-14-dev)
# The validators of the desktop entry and the AppStream metainfo.
validators=(desktop-file-utils appstream)
# A big-endian build that replays the session corpus: s390x, run under qemu.
big_endian=(g++-s390x-linux-gnu qemu-user)
case "${1:-play}" in
    play) wanted=("${common[@]}") ;;
    test) wanted=("${common[@]}" libgtest-dev strace xvfb xdotool x11-apps evilwm xfonts-base "${web[@]}" chromium "${fuzz[@]}" "${validators[@]}" "${big_endian[@]}") ;;
    bench) wanted=("${common[@]}" xvfb libxtst-dev) ;;
    web) wanted=("${common[@]}" "${web[@]}") ;;
    fuzz) wanted=("${common[@]}" "${fuzz[@]}") ;;
    deb) wanted=("${common[@]}" build-essential debhelper dpkg-dev lintian man-db "${validators[@]}") ;;
    *) echo "install-deps: unknown target '$1' (use play, test, bench, web, fuzz or deb)" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = installed ] && continue
    # Node.js from elsewhere (such as a nodejs package that brings npm along)
    # serves as well as Debian's.
    case "$pkg" in
        nodejs) command -v node >/dev/null 2>&1 && continue ;;
        npm) command -v npm >/dev/null 2>&1 && continue ;;
    esac
    missing+=("$pkg")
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
# Another package manager at work (the automatic updates) is waited for, not
# failed on; apt itself waits a little more for a lock taken in between.
"$(dirname "$0")/wait-for-package-locks.sh" 300 || true
apt=(apt-get -o DPkg::Lock::Timeout=120)
"${sudo[@]}" "${apt[@]}" update -qq
"${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
