#!/usr/bin/env bash
# Installs the Debian packages a target needs, only those that are missing.
# Usage: tools/install-deps.sh play|test|bench|web|fuzz|deb|windows [BUILD_DIR]
# `windows` (and `test` and `bench`, which run the Windows program) fetch the
# source of the system's own SDL 2 into BUILD_DIR/sdl2-source (default
# build-windows), once, for the Windows program to be built with.
set -euo pipefail

common=(g++ cmake make pkg-config libsdl2-dev libx11-dev libwayland-dev libpng-dev libxxhash-dev fonts-spleen gzip)
# The browser build: emscripten, Node.js for emcc, the site's tool and the
# page's test tools, esbuild to minify the page's scripts.
web=(emscripten nodejs npm esbuild)
# The key-script fuzzer: clang 14 and its libFuzzer runtime.
fuzz=(clang-14 libclang-rt-14-dev)
# The validators of the desktop entry and the AppStream metainfo.
validators=(desktop-file-utils appstream)
# A big-endian build that replays the session corpus: s390x, run under qemu.
big_endian=(g++-s390x-linux-gnu qemu-user)
# The Windows program: MinGW-w64's C++ compiler (POSIX threads) and
# dpkg-source, which unpacks Debian's SDL source; Wine tests it, and unzip
# looks into its zip. A Wayland compositor (weston, nested in Xvfb) tests the
# Linux program on Wayland, where SDL draws the window surface with Mesa's EGL.
windows=(g++-mingw-w64-x86-64-posix dpkg-dev)
windows_test=(wine wine64 unzip)
wayland_test=(weston libegl1 libegl-mesa0 libgl1-mesa-dri libdecor-0-plugin-1-cairo)
case "${1:-play}" in
    play) wanted=("${common[@]}") ;;
    test) wanted=("${common[@]}" libgtest-dev strace xvfb xdotool x11-apps evilwm xfonts-base "${web[@]}" chromium "${fuzz[@]}" "${validators[@]}" "${big_endian[@]}"
                  "${windows[@]}" "${windows_test[@]}" "${wayland_test[@]}") ;;
    bench) wanted=("${common[@]}" xvfb libxtst-dev "${windows[@]}" "${windows_test[@]}" "${wayland_test[@]}") ;;
    web) wanted=("${common[@]}" "${web[@]}") ;;
    fuzz) wanted=("${common[@]}" "${fuzz[@]}") ;;
    deb) wanted=("${common[@]}" build-essential debhelper dpkg-dev lintian man-db "${validators[@]}") ;;
    windows) wanted=("${common[@]}" "${windows[@]}") ;;
    *) echo "install-deps: unknown target '$1' (use play, test, bench, web, fuzz, deb or windows)" >&2; exit 2 ;;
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
if [ ${#missing[@]} -gt 0 ]; then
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
fi

case "${1:-play}" in
    windows|test|bench) ;;
    *) exit 0 ;;
esac

# Debian's source of the SDL that the Linux build uses, the very version, from
# the archives this system already installs from: a deb-src entry for each,
# in a list and a state of their own that serve this one call and leave the
# system's as they were.
build_dir=${2:-build-windows}
source_dir=$build_dir/sdl2-source
version=$(dpkg-query -W -f='${Version}' libsdl2-dev)
[ -f "$source_dir/.version" ] && [ "$(cat "$source_dir/.version")" = "$version" ] && exit 0
echo "Fetching Debian's source of SDL $version into $source_dir"
apt_dir=$(mktemp -d)
trap 'rm -rf "$apt_dir"' EXIT
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u |
    while read -r uri release; do
        echo "deb-src [signed-by=$keyring] $uri $release main"
    done >"$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] || { echo "install-deps: apt knows no archive to fetch SDL's source from" >&2; exit 1; }
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
# Lists and files of its own need no root.
apt-get "${apt_options[@]}" update -qq
(cd "$apt_dir" && apt-get "${apt_options[@]}" source --download-only -qq "libsdl2=$version")
rm -rf "$source_dir"
mkdir -p "$build_dir"
dpkg-source --no-check -x "$apt_dir"/libsdl2_*.dsc "$source_dir" >/dev/null
echo "$version" >"$source_dir/.version"
