#!/usr/bin/env bash
# `make install` puts the program, its desktop entry, the icon at every size of
# the icon theme and the manual page where a desktop finds them, and make
# uninstall takes them away again:
#   install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
BUILD=${1:?usage: install_test.sh BUILD_DIR WORK_DIR}
WORK=${2:?}
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v desktop-file-validate >/dev/null 2>&1; then
    echo "SKIP: no desktop-file-validate to check the desktop entry (Debian: desktop-file-utils)"
    exit 77
fi

rm -rf "$WORK"
cmake --install "$BUILD" --prefix "$WORK/usr" >"$WORK.log" || fail "cmake --install: $(cat "$WORK.log")"
share=$WORK/usr/share
entry=$share/applications/driftbox.desktop

[ -x "$WORK/usr/bin/driftbox" ] || fail "no bin/driftbox"
[ -s "$share/man/man6/driftbox.6" ] || fail "no manual page in share/man/man6"
[ -s "$entry" ] || fail "no desktop entry"
"$(dirname "$0")/../../tools/validate_desktop_files.sh" desktop "$entry" >"$WORK.validate" ||
    fail "the desktop entry is not valid: $(cat "$WORK.validate")"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$WORK/usr/bin/$exec_name" ] || fail "the entry runs '$exec_name', which is not installed"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
    local b
    read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3]))x$(((b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7]))"
}
for size in 16 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$icon_name.png
    [ -s "$icon" ] || fail "no ${size}x${size} icon named '$icon_name'"
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
echo "installed: bin/driftbox, its desktop entry, icons at 16 to 256 pixels, driftbox(6)"

# make uninstall's script takes all of it away again, and nothing else.
echo keep >"$share/applications/other.desktop"
cmake -DBUILD="$BUILD" -DPREFIX="$WORK/usr" -P "$(dirname "$0")/../../cmake/uninstall.cmake" \
    >"$WORK.uninstall" || fail "uninstall: $(cat "$WORK.uninstall")"
left=$(cd "$WORK" && find . -type f | sort)
[ "$left" = "./usr/share/applications/other.desktop" ] || fail "uninstall left: $left"
[ ! -e "$share/driftbox" ] || fail "uninstall left share/driftbox"
echo "uninstalled: every file it installed is gone, another file stays"
