#!/usr/bin/env bash
# Builds the fuzzers (key scripts, session files) with clang in their own build
# directory.
# Usage: tests/fuzz/build_fuzzer.sh BUILD_DIR
# Without clang or libFuzzer's runtime it says so, removes any old fuzzer from
# BUILD_DIR and exits 0, so the test build goes on without the fuzz test.
set -euo pipefail

build_dir=${1:?usage: build_fuzzer.sh BUILD_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

pick() {
    for tool in "$@"; do
        if command -v "$tool" >/dev/null 2>&1; then
            echo "$tool"
            return 0
        fi
    done
    return 1
}

skip() {
    echo "fuzzer: $1; the fuzz test is left out" >&2
    rm -f "$build_dir/key_script_fuzzer" "$build_dir/session_reader_fuzzer"
    exit 0
}

cxx=$(pick clang++-14 clang++) || skip "no clang++"
cc=$(pick clang-14 clang) || skip "no clang"
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe/probe.cpp"
"$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null ||
    skip "$cxx cannot link libFuzzer (Debian: libclang-rt-14-dev)"

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DDRIFTBOX_FUZZ=ON -DDRIFTBOX_SANITIZE=ON -DDRIFTBOX_DESKTOP=OFF -DDRIFTBOX_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" \
    --target key_script_fuzzer session_reader_fuzzer
