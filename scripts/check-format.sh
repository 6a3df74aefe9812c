#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The checks of the sources that need no build, each naming the files it fails on:
# - every C++ source formatted as .clang-format says, by clang-format 14, the version the project
#   is formatted with (another version formats some constructs differently); a failure prints
#   the command that reformats the files in place;
# - every source with its licence line;
# - the shell scripts through shellcheck (warnings and errors), the Python ones through pyflakes.
# The tools are in scripts/check-packages.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
status=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
report=$("$formatter" --dry-run --Werror "${sources[@]}" 2>&1) || {
    echo "$report" | head -n 40 >&2
    mapfile -t unformatted < <(echo "$report" | sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: error: .*/\1/p' |
        sort -u)
    echo "not formatted as .clang-format says: ${unformatted[*]}" >&2
    echo "to fix them: $formatter -i ${unformatted[*]}" >&2
    status=1
}

mapfile -t unlicensed < <(git ls-files '*.cpp' '*.h' '*.cmake' '*.sh' '*.py' 'CMakeLists.txt' \
    '*/CMakeLists.txt' | xargs grep -L 'SPDX-License-Identifier: GPL-3.0-or-later' || true)
if ((${#unlicensed[@]})); then
    printf 'no SPDX licence line: %s\n' "${unlicensed[@]}" >&2
    status=1
fi

# Scripts are found by their name or, without an extension, by their first line.
mapfile -t tracked < <(git ls-files)
shell_scripts=() python_scripts=()
for file in "${tracked[@]}"; do
    [[ -f $file ]] || continue
    case ${file##*/} in
        *.sh) shell_scripts+=("$file") ;;
        *.py) python_scripts+=("$file") ;;
        *.*) ;;
        *)
            first=""
            IFS= read -r first <"$file" || true
            case $first in
                '#!'*bash | '#!'*/sh) shell_scripts+=("$file") ;;
                '#!'*python3) python_scripts+=("$file") ;;
            esac
            ;;
    esac
done
# -x follows what a script sources, so a variable it sets there counts as used.
if ! shellcheck -x --severity=warning "${shell_scripts[@]}" >&2; then
    echo "shellcheck: fix the lines above, or disable a check on its line with its reason" >&2
    status=1
fi
if ! pyflakes3 "${python_scripts[@]}" >&2; then
    status=1
fi
exit $status
