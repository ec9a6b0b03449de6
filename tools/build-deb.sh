#!/usr/bin/env bash
# `make deb`: builds the Debian package with Debian's own tools in a copy of
# the source tree (so the tree stays clean), checks it with lintian, installs
# it into a throwaway root and checks what it installed there.
# Usage: tools/build-deb.sh BUILD_DIR
set -euo pipefail

out=$(mkdir -p "${1:?usage: tools/build-deb.sh BUILD_DIR}" && cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
cmake_version=$(sed -n 's/^project(driftbox VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$version" = "$cmake_version" ] ||
    { echo "build-deb: debian/changelog says $version, CMakeLists.txt $cmake_version" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb="$out/driftbox_${version}_${arch}.deb"

# The tree as it stands, without builds and downloaded test tools.
tree="$out/driftbox-$version"
rm -rf "$tree" "$out"/driftbox_* "$out"/driftbox-dbgsym_*
mkdir -p "$tree"
(cd "$source_dir" && tar --exclude=./.git --exclude='./build' --exclude='./build-*' \
    --exclude=./tests/browser/node_modules -cf - .) | tar -xf - -C "$tree"

echo "build-deb: dpkg-buildpackage in $tree"
(cd "$tree" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" \
    dpkg-buildpackage -us -uc -b) >"$out/dpkg-buildpackage.log" 2>&1 ||
    { tail -40 "$out/dpkg-buildpackage.log" >&2; echo "build-deb: the build failed" \
      "(all of it: $out/dpkg-buildpackage.log)" >&2; exit 1; }
[ -f "$deb" ] || { echo "build-deb: no $deb" >&2; exit 1; }

echo "build-deb: lintian"
lintian --info --display-info --fail-on error,warning "$out/driftbox_${version}_${arch}.changes"
echo "build-deb: lintian: no errors, no warnings"

# A root of its own with an empty package database: dpkg installs into it as
# it would into a system (without the dependencies, which are the system's).
root="$out/root"
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --log="$root/var/log/dpkg.log" --force-not-root --force-depends)
"${dpkg_root[@]}" --install "$deb" >"$out/dpkg-install.log" 2>&1 ||
    { cat "$out/dpkg-install.log" >&2; echo "build-deb: dpkg could not install the package" >&2; exit 1; }
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Status}' driftbox)" = installed ] ||
    { echo "build-deb: dpkg does not list driftbox as installed" >&2; exit 1; }

fail() { echo "build-deb: in the installed package: $*" >&2; exit 1; }

# Every file `make install` installs is in the package, at its place.
stage="$out/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$tree/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)" \
    --prefix /usr >/dev/null
while IFS= read -r file; do
    case $file in
        usr/share/man/*) [ -e "$root/$file.gz" ] || fail "no /$file.gz" ;;
        *) [ -e "$root/$file" ] || fail "no /$file" ;;
    esac
done < <(cd "$stage" && find . -type f | sed 's|^\./||' | sort)

[ "$("$root/usr/games/driftbox" --version)" = "driftbox $version" ] || fail "driftbox --version"
"$root/usr/games/driftbox" --help | grep -q -- '--volume' || fail "driftbox --help"
man -l "$root/usr/share/man/man6/driftbox.6.gz" >/dev/null 2>&1 || fail "the manual page"
"$source_dir/tools/validate_desktop_files.sh" desktop "$root/usr/share/applications/driftbox.desktop"
"$source_dir/tools/validate_desktop_files.sh" metainfo "$root/usr/share/metainfo/driftbox.metainfo.xml"

"${dpkg_root[@]}" --purge driftbox >>"$out/dpkg-install.log" 2>&1 || fail "dpkg --purge"
left=$(find "$root" -path "$root/var" -prune -o -type f -print | wc -l)
[ "$left" -eq 0 ] || fail "$left files left after dpkg --purge"

echo
echo "build-deb: $deb ($(du -k "$deb" | cut -f1) KB; installed $(dpkg-deb -f "$deb" Installed-Size) KB)"
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$'
echo "build-deb: installed into and purged from the throwaway root $root"
