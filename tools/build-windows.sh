#!/usr/bin/env bash
# Cross-builds the Windows program into DIR (default build-windows):
# DIR/driftbox.exe and DIR/driftbox-VERSION-windows-x64.zip. SDL is built for
# MinGW-w64 once, from the Debian source that `tools/install-deps.sh windows`
# fetched into DIR/sdl2-source, as a static library in DIR/sdl2-mingw; the
# font and icon tools are built for this machine in DIR/native.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
jobs=${JOBS:-2}
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
source_dir=$dir/sdl2-source
prefix=$PWD/$dir/sdl2-mingw
[ -f "$source_dir/.version" ] || {
    echo "build-windows: no SDL source in $source_dir (tools/install-deps.sh windows $dir fetches it)" >&2
    exit 1
}
version=$(cat "$source_dir/.version")
if [ "$(cat "$prefix/.version" 2>/dev/null)" != "$version" ]; then
    echo "Building SDL $version for Windows (once) in $prefix"
    rm -rf "$dir/sdl2-build" "$prefix"
    cmake -S "$source_dir" -B "$dir/sdl2-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" >"$dir/sdl2-build.log" 2>&1 ||
        { tail -20 "$dir/sdl2-build.log" >&2; exit 1; }
    cmake --build "$dir/sdl2-build" -j "$jobs" >>"$dir/sdl2-build.log" 2>&1 &&
        cmake --install "$dir/sdl2-build" >>"$dir/sdl2-build.log" 2>&1 ||
        { tail -20 "$dir/sdl2-build.log" >&2; exit 1; }
    echo "$version" >"$prefix/.version"
fi

# xxHash is a header alone: Debian's, copied to a folder of its own, as the
# cross build must not look into this system's /usr/include.
mkdir -p "$dir/xxhash"
cp /usr/include/xxhash.h "$dir/xxhash/"

cmake -S . -B "$dir/native" -DCMAKE_BUILD_TYPE=Release -DDRIFTBOX_DESKTOP=OFF >/dev/null
cmake --build "$dir/native" --target psf_to_cpp make_icon -j "$jobs"
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DDRIFTBOX_SDL2_LICENSE="$PWD/$source_dir/LICENSE.txt" -DDRIFTBOX_PNG=OFF \
    -DXXHASH_INCLUDE_DIR="$PWD/$dir/xxhash" \
    -DDRIFTBOX_FONT_TOOL="$PWD/$dir/native/psf_to_cpp" \
    -DDRIFTBOX_ICON_TOOL="$PWD/$dir/native/make_icon" >/dev/null
cmake --build "$dir" -j "$jobs"
