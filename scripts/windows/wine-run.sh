#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the build under 64-bit Wine, in a throw-away prefix of the build tree,
# so that ctest runs the cross-built tests as it runs the native ones (CMake's
# CMAKE_CROSSCOMPILING_EMULATOR).
#   wine-run.sh --prefix <folder> [--fresh-from <base prefix> [--scaled]]
#               [--regional <decimal separator>] [--log <file>] [PROGRAM.exe [ARG...]]
# The prefix is made on first use, with Windows' font names only, so that the program meets the
# names a real Windows has: Wine's own fonts (Tahoma, MS Sans Serif as a bitmap face, ...), the
# host's (Liberation, DejaVu) hidden from it, and two faces under the names of Windows' own:
# Liberation Serif, which has Times New Roman's metrics, as "Times New Roman", and Tahoma, the
# successor to MS Sans Serif on its metrics, as "Microsoft Sans Serif" (Wine has neither name,
# and its MS Sans Serif has no outlines). --regional makes a copy of the prefix whose user's
# regional settings take that decimal separator, as Windows' Control Panel sets it. Beside the
# prefix lies its pristine copy (<folder>-pristine), from which such copies are made.
# --fresh-from makes <folder> anew, before the program runs, as a copy of the base prefix's
# pristine copy (the base is made first if need be): a prefix of its own for a check that changes
# it, as an install does; without a program that is all it does. Without a program or
# --fresh-from it only makes the prefix (scripts/windows/test.sh makes it so while the tests
# compile). --scaled sets that fresh prefix at 150 %, as Windows' display settings do (LogPixels
# 144 in both of Wine's keys), with only the font names Wine itself has (no "Microsoft Sans
# Serif"). --log shows a file the program writes once it has ended. Without a DISPLAY the program gets an X display of its own
# (scripts/x-session), which ends with it; ctest's runs share one (scripts/windows/test.sh),
# since every program of one prefix talks to the same Wine processes, and so to one display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix="" regional="" log="" fresh_from="" scaled=""
while (($#)); do
    case $1 in
        --prefix) prefix=$2; shift 2 ;;
        --fresh-from) fresh_from=$2; shift 2 ;;
        --scaled) scaled=yes; shift ;;
        --log) log=$2; shift 2 ;;
        --regional) regional=$2; shift 2 ;;
        *) break ;;
    esac
done
[[ -n $prefix && (-z $scaled || -n $fresh_from) ]] || {
    echo "usage: wine-run.sh --prefix <folder> [--fresh-from <base> [--scaled]]" \
        "[--regional <separator>]" \
        "[--log <file>] [PROGRAM.exe [ARG...]]" >&2
    exit 2
}
absolute() {
    mkdir -p "$(dirname "$1")"
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}
prefix=$(absolute "$prefix")
base=$prefix
[[ -z $fresh_from ]] || base=$(absolute "$fresh_from")

export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the host's fonts from fontconfig: a configuration with Wine's folder alone hides them.
export FONTCONFIG_FILE=$here/fonts-wine.conf

own_display=""
if [[ -z ${DISPLAY-} ]]; then
    source "$here/../x-session.sh"
    source "$here/wine-session.sh"
    x_session_start
    own_display=yes
fi

# Made once, under a lock, since ctest starts several tests at a time.
make_prefix() { # folder
    WINEPREFIX=$1 wineboot --init >/dev/null 2>&1
    # A program that crashes ends with its exit code instead of waiting on a dialog.
    WINEPREFIX=$1 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
        /d 0 /f >/dev/null 2>&1
    cp /usr/share/fonts/truetype/liberation/LiberationSerif-*.ttf "$1/drive_c/windows/Fonts/"
    local name face
    for name in 'Times New Roman=Liberation Serif' 'Microsoft Sans Serif=Tahoma'; do
        face=${name#*=}
        WINEPREFIX=$1 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${name%%=*}" \
            /t REG_SZ /d "$face" /f >/dev/null 2>&1
    done
    WINEPREFIX=$1 wineserver --wait
    touch "$1/.ready"
    # A copy that no program runs in, for the checks that need a prefix of their own: a prefix
    # in use may have its registry half written out.
    rm -rf "$1-pristine"
    cp -a "$1" "$1-pristine"
}
(
    flock 9
    [[ -f $base/.ready ]] || make_prefix "$base"
) 9>"$base.lock"
if [[ -n $fresh_from ]]; then
    rm -rf "$prefix"
    cp -a "$base-pristine" "$prefix"
fi
if [[ -n $scaled ]]; then
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        WINEPREFIX=$prefix wine reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    done
    WINEPREFIX=$prefix wine reg delete 'HKCU\Software\Wine\Fonts\Replacements' \
        /v 'Microsoft Sans Serif' /f >/dev/null 2>&1
    WINEPREFIX=$prefix wineserver --wait
fi

if [[ -n $regional ]]; then
    copy=$prefix-regional-$(printf %s "$regional" | od -An -tx1 | tr -d ' \n')
    (
        flock 9
        if [[ ! -f $copy/.ready ]]; then
            rm -rf "$copy"
            cp -a "$prefix-pristine" "$copy"
            WINEPREFIX=$copy wine reg add 'HKCU\Control Panel\International' /v sDecimal \
                /t REG_SZ /d "$regional" /f >/dev/null 2>&1
            WINEPREFIX=$copy wineserver --wait
        fi
    ) 9>"$copy.lock"
    prefix=$copy
fi

export WINEPREFIX=$prefix
# Qt Test writes its log to the debugger when the process has no console of its own, as under
# Wine: the test asks for a file (-o <file>,txt), which is shown here.
[[ -z $log ]] || rm -f "$log"
status=0
if (($#)); then
    wine "$@" || status=$?
fi
if [[ -n $own_display ]]; then
    wine_session_stop wait "$prefix"
fi
[[ -z $log || ! -f $log ]] || cat "$log"
exit "$status"
