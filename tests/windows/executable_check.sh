#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows executable as it is shipped: a GUI program, stripped, importing Windows' own DLLs
# only (no runtime or Qt DLL to put beside it), with the PE hardening flags, and carrying its
# icon, its version and its manifest.
#   executable_check.sh <stokes-demo.exe> <version>
set -euo pipefail
program=$1 version=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
headers=$(x86_64-w64-mingw32-objdump -p "$program")
resources=$(x86_64-w64-mingw32-windres -i "$program" -O rc 2>/dev/null || true)

grep -q -P '^Subsystem\t+00000002' <<<"$headers" || fail "not a GUI (WIN32) program"
characteristics=$(awk '/^DllCharacteristics/ {print $2}' <<<"$headers")
# High-entropy 64-bit addresses, a relocatable image, data never executed.
(((0x$characteristics & 0x160) == 0x160)) ||
    fail "DllCharacteristics $characteristics lacks HIGH_ENTROPY_VA, DYNAMIC_BASE or NX_COMPAT"
windows_own='^(advapi32|authz|comdlg32|d3d11|d3d9|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|api-ms-win-[a-z0-9-]+)\.dll$'
while read -r dll; do
    grep -q -i -E "$windows_own" <<<"$dll" || fail "imports $dll, which Windows does not have"
done < <(awk '/DLL Name:/ {print $3}' <<<"$headers")
x86_64-w64-mingw32-nm "$program" 2>&1 | grep -q 'no symbols' || fail "not stripped"
! x86_64-w64-mingw32-objdump -h "$program" | grep -q '\.debug' || fail "holds debug sections"

# The version resource: Russian (0x0419, Unicode), the project's version, the Russian description.
escaped() { python3 -c 'import sys; print("".join(c if ord(c) < 128 else "\\x%04x" % ord(c) for c in sys.argv[1]))' "$1"; }
grep -q 'BLOCK "041904B0"' <<<"$resources" || fail "no Russian version strings"
for value in "FileVersion\", \"$version\"" "ProductVersion\", \"$version\"" \
    "FileDescription\", L\"$(escaped 'Демонстрация измерения вязкости жидкости методом Стокса')\"" \
    "ProductName\", L\"$(escaped 'Метод Стокса')\"" "LegalCopyright\", \"GNU General Public License"; do
    grep -q -F "VALUE \"$value" <<<"$resources" || fail "no version value $value"
done
grep -q -E "FILEVERSION ${version/./, }, 0, 0" <<<"$resources" || fail "FILEVERSION is not $version"

# The icon: seven sizes, among them the window icon's 32 x 32.
grep -q 'Has 7 elements' <<<"$resources" || fail "the icon does not hold seven sizes"
grep -q '"\\040\\040\\000\\000", 1, 32' <<<"$resources" || fail "the icon has no 32 x 32 picture"

# The manifest, which Windows reads as it is stored.
for text in 'level="asInvoker"' '>PerMonitorV2<' '>true/pm<' '<activeCodePage' '>UTF-8<' \
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' \
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    grep -q -a -F -- "$text" "$program" || fail "the manifest lacks $text"
done

((failures == 0)) || exit 1
echo "the executable is as shipped"
