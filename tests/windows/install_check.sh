#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine: a silent install (/S) for the current user (/CurrentUser) or for all
# users (Wine's user is an administrator) puts the program, its Start-menu entry and its entry in
# the installed-programs list in place; a silent uninstall takes every one of them away again.
#   install_check.sh <base prefix> <installer.exe> current|all <version>
# It works in a prefix of its own, copied anew each time from the base prefix's pristine copy.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/windows/wine-run.sh
base=$1 installer=$2 scope=$3 version=$4
prefix=$base-install-$scope

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$wine_run" --prefix "$prefix" --fresh-from "$base"
export WINEPREFIX=$prefix WINEDEBUG=-all
drive=$prefix/drive_c
# The one user of the prefix: Wine's folder beside Public.
user=""
for folder in "$drive/users"/*/; do
    folder=$(basename "$folder")
    [[ $folder == [Pp]ublic ]] || {
        user=$folder
        break
    }
done
if [[ $scope == current ]]; then
    folder=$drive/users/$user/AppData/Local/Programs/stokes-demo
    menu="$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    root=HKCU
    hive=$prefix/user.reg
    options=(/S /CurrentUser)
else
    folder="$drive/Program Files/stokes-demo"
    menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
    root=HKLM
    hive=$prefix/system.reg
    options=(/S)
fi
key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\stokes-demo"

# Whatever of the program there is in the prefix: files and folders named after it, and the
# registry's mentions of it (Wine writes the registry out once its server has ended).
leftovers() {
    wineserver --wait
    find "$drive" \( -iname '*stokes*' -o -iname '*Стокс*' \) -print
    grep -l -i 'stokes' "$prefix"/*.reg || true
}
[[ -z $(leftovers) ]] || fail "the fresh prefix already holds the program: $(leftovers)"

"$wine_run" --prefix "$prefix" "$installer" "${options[@]}"
wineserver --wait
for file in stokes-demo.exe LICENSE README.txt uninstall.exe; do
    [[ -f $folder/$file ]] || fail "not installed: $folder/$file"
done
cmp -s "$folder/stokes-demo.exe" "$(dirname "$installer")/stokes-demo.exe" ||
    fail "the installed program is not the one built"
[[ -f "$menu/Метод Стокса.lnk" ]] || fail "no Start-menu entry in $menu"
entry=$("$wine_run" --prefix "$prefix" reg query "$key" | tr -d '\r')
for value in "DisplayVersion +REG_SZ +$version\$" \
    'DisplayIcon +REG_SZ +.*stokes-demo\.exe,0' 'UninstallString +REG_SZ +".*uninstall\.exe"' \
    'QuietUninstallString +REG_SZ +".*uninstall\.exe" /S' 'EstimatedSize +REG_DWORD +0x[0-9a-f]+'; do
    grep -q -E "^ +$value" <<<"$entry" || fail "no value like '$value' under $key: $entry"
done
# Wine's console shows the Russian name as question marks; its registry file holds it escaped.
name=$(python3 -c 'print("".join(c if ord(c) < 128 else "\\x%x" % ord(c) for c in "Метод Стокса"))')
grep -q -F "\"DisplayName\"=\"$name\"" "$hive" || fail "no DisplayName «Метод Стокса» in $hive"
size=$(grep -E '^ +EstimatedSize' <<<"$entry" | awk '{print $3}')
((size > 10000)) || fail "EstimatedSize $size KiB is not the program's size"
[[ -n $(leftovers) ]] || fail "the check of leftovers finds nothing of the installed program"

# The uninstaller copies itself elsewhere and runs from there: the server's end waits for it.
"$wine_run" --prefix "$prefix" "$folder/uninstall.exe" /S
wineserver --wait
left=$(leftovers)
[[ -z $left ]] || fail "left after the uninstall: $left"
rm -rf "$prefix"
echo "installed and uninstalled for $scope users, nothing left"
