#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Which archive of a static Qt the builds take (scripts/archives.sh): one whose checksum matches
# and that was built by this checkout's recipe, as the .recipe beside it or the list of ready-made
# archives says; and that the web page's Qt is named by its whole recipe, so that a changed
# build script or patch never takes a Qt built before the change.
#   qt_archive_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

source "$source_dir/scripts/archives.sh"
recipe=0123456789abcdef
other=fedcba9876543210
ready_made_qt=$work/ready-made.txt
: >"$ready_made_qt"

# An archive of the given content, its .sha256 right or wrong, a .recipe beside it or none, and
# optionally a line in the ready-made list.
#   make_archive NAME right|wrong RECIPE|- LISTED-RECIPE|-
make_archive() {
    local path=$work/$1 sum
    echo "$1" >"$path"
    sum=$(sha256sum "$path" | cut -d' ' -f1)
    if [[ $2 == wrong ]]; then
        sum=$(sha256sum <<<"not $1" | cut -d' ' -f1)
    fi
    echo "$sum  $1" >"$path.sha256"
    [[ $3 == - ]] || echo "$3" >"$path.recipe"
    [[ $4 == - ]] || echo "$sum  $4  $1" >>"$ready_made_qt"
}
make_archive recorded right "$recipe" -
make_archive recorded-other right "$other" -
make_archive listed right - "$recipe"
make_archive listed-other right - "$other"
make_archive broken right "$recipe" -
echo "changed after its checksum" >>"$work/broken"
make_archive unknown right - -

# Each case: the candidates in order, and the one that must be taken ("" for none).
while IFS='|' read -r name candidates taken; do
    read -ra paths <<<"$candidates"
    first_archive built_by_recipe "${paths[@]/#/$work/}" 2>/dev/null
    if [[ ${archive#"$work"/} != "$taken" ]]; then
        fail "$name: took '${archive#"$work"/}', expected '$taken'"
    fi
done <<'CASES'
the recipe beside the archive|recorded|recorded
another recipe beside it, then this one|recorded-other recorded|recorded
a ready-made archive listed with this recipe|listed|listed
one listed with another recipe, then none|listed-other unknown|
a checksum that no longer matches, then a listed one|broken listed|listed
an archive with no recipe at all|unknown|
a missing file, then the recipe beside one|missing recorded|recorded
CASES

# The web page's Qt: its archive's name follows each part of the recipe.
copy=$work/checkout
mkdir -p "$copy/scripts"
cp "$source_dir/scripts/archives.sh" "$copy/scripts/"
cp -r "$source_dir/scripts/web" "$copy/scripts/"
name_of() {
    (source "$copy/scripts/web/qt-archive.sh" && echo "$qt_archive_name")
}
before=$(name_of)
while IFS='|' read -r part file sed_script; do
    cp "$copy/scripts/web/$file" "$work/saved"
    sed -i "$sed_script" "$copy/scripts/web/$file"
    if cmp -s "$copy/scripts/web/$file" "$work/saved"; then
        fail "$part: the change did not apply"
    elif [[ $(name_of) == "$before" ]]; then
        fail "$part changed, and the Qt for WebAssembly kept its name $before"
    fi
    cp "$work/saved" "$copy/scripts/web/$file"
done <<'PARTS'
a configure flag of build-qt.sh|build-qt.sh|s/-DFEATURE_thread=OFF/-DFEATURE_thread=ON/
build-qt.sh's own patch to Qt's CMake files|build-qt.sh|s/Debian: no emsdk, emcc on PATH./Debian: emcc on PATH./
a patch of qt-patches|qt-patches/0001-accessibility-on-from-the-start.patch|1s/^/ /
PARTS
[[ $(name_of) == "$before" ]] || fail "the name changed with the recipe restored"

((failures == 0)) && echo "all cases passed"
exit $((failures > 0))
