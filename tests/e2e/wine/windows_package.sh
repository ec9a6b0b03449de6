#!/usr/bin/env bash
# The Windows program a player downloads: the zip holds driftbox.exe (the
# very one built), README.txt and the three licences, nothing else, and no
# DLL; the program is of the GUI subsystem, names only Windows' own
# libraries (SDL, the C++ library and GCC's runtime linked in) and carries
# its icon, version and manifest.
#   windows_package.sh DRIFTBOX_EXE ZIP OBJDUMP WORK_DIR
set -euo pipefail
exe=${1:?usage: windows_package.sh DRIFTBOX_EXE ZIP OBJDUMP WORK_DIR} zip=${2:?} objdump=${3:?}
work=${4:?}
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"

top=$(basename "$zip" .zip)
listed=$(unzip -Z1 "$zip" | sed "s|^$top/||" | grep -v '^$' | sort | tr '\n' ' ')
[ "$listed" = "LICENCE-SDL.txt LICENCE-Spleen.txt LICENCE.txt README.txt driftbox.exe " ] ||
    fail "the zip holds: $listed"
unzip -q "$zip" -d "$work"
cmp -s "$exe" "$work/$top/driftbox.exe" || fail "the zip's driftbox.exe is not the one built"
for text in README.txt LICENCE.txt LICENCE-Spleen.txt LICENCE-SDL.txt; do
    grep -q $'\r$' "$work/$top/$text" || fail "$text has no Windows line ends"
done
grep -q "Sam Lantinga" "$work/$top/LICENCE-SDL.txt" && grep -q "may not be removed or altered" "$work/$top/LICENCE-SDL.txt" ||
    fail "LICENCE-SDL.txt is not SDL's licence"
grep -q "Frederic Cambus" "$work/$top/LICENCE-Spleen.txt" || fail "LICENCE-Spleen.txt is not Spleen's"
grep -q -- "--record" "$work/$top/README.txt" || fail "README.txt says nothing of sessions"

"$objdump" -p "$exe" >"$work/headers.txt"
grep -q "^Subsystem.*(Windows GUI)" "$work/headers.txt" || fail "not of the GUI subsystem"
system='^(ADVAPI32|GDI32|IMM32|KERNEL32|msvcrt|ole32|OLEAUT32|SETUPAPI|SHELL32|USER32|VERSION|WINMM|dinput8|CFGMGR32)\.dll$'
named=$(sed -n 's/^\tDLL Name: //p' "$work/headers.txt")
[ -n "$named" ] || fail "objdump found no imported library"
while read -r dll; do
    [[ $dll =~ $system ]] || grep -Eiq "$system" <<<"$dll" || fail "driftbox.exe needs $dll"
done <<<"$named"
"$objdump" -h "$exe" >"$work/sections.txt"
grep -q " \.rsrc " "$work/sections.txt" || fail "driftbox.exe has no resources"
strings -el "$exe" >"$work/wide-strings.txt"
strings "$exe" >"$work/strings.txt"
grep -qx "DRIFTBOX, a falling-block game" "$work/wide-strings.txt" || fail "no version information"
grep -q "PerMonitorV2" "$work/strings.txt" || fail "no manifest"
echo "the zip: driftbox.exe ($(stat -c %s "$exe") bytes, needing only Windows' own libraries)," \
    "README.txt and three licences; $(stat -c %s "$zip") bytes"
