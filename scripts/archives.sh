# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the builds that take a ready-made static Qt from an archive (the Windows program, the
# web page): the cache folder, and the first of several archives that can be trusted.

# The project's cache: STOKES_CACHE, by default ~/.cache/stokes-demo (or $XDG_CACHE_HOME's).
# shellcheck disable=SC2034 # for the scripts that source this file, as archive and expected
cache=${STOKES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stokes-demo}

# The archives made elsewhere (the folder shared/ beside the clone, where CI lays them) carry no
# recipe of their own: scripts/ready-made-qt.txt names each by its checksum with the digest of the
# recipe that built it.
ready_made_qt=$(dirname "${BASH_SOURCE[0]}")/ready-made-qt.txt

# A recipe's digest, which names a Qt in the cache: the first 16 hex digits of the SHA-256 of the
# files that build it (the build script, its patches, its toolchain), read in the order given.
#   recipe_digest FILE...
recipe_digest() {
    cat -- "$@" | sha256sum | cut -c1-16
}

# For first_archive's ACCEPT: whether the archive was built by the recipe whose digest is in
# `recipe`, as the ARCHIVE.recipe beside it (written by the build scripts) or the list of
# ready-made archives says. A Qt of another recipe would be a stale build of this one.
built_by_recipe() {
    local candidate=$1 sum beside listed
    sum=$(cut -d' ' -f1 "$candidate.sha256")
    beside=$(cat "$candidate.recipe" 2>/dev/null || true)
    listed=$(awk -v sum="$sum" '$1 == sum { print $2; exit }' "$ready_made_qt")
    # shellcheck disable=SC2154 # set by the script that sources this file
    [[ $beside == "$recipe" || $listed == "$recipe" ]] && return 0
    echo "Skipping $candidate: built by recipe ${beside:-${listed:-unknown}}, not by this" \
        "checkout's $recipe" >&2
    return 1
}

# Unpacks the archive's top folder as FOLDER, unless an earlier run has done so in full.
#   unpack_once ARCHIVE FOLDER
unpack_once() {
    local archive=$1 folder=$2
    [[ ! -f $folder/.unpacked ]] || return 0
    rm -rf "$folder"
    mkdir -p "$folder"
    tar xJf "$archive" -C "$folder" --strip-components=1
    touch "$folder/.unpacked"
}

# Sets `archive` to the first candidate that has a .sha256 beside it, whose checksum matches it
# and that `accept` (a command given the archive's path; `true` for any) takes, and `expected` to
# its checksum; `archive` is empty where none does. Says why it passes over one that is there.
#   first_archive ACCEPT CANDIDATE...
first_archive() {
    local accept=$1 candidate sum
    shift
    archive="" expected=""
    for candidate in "$@"; do
        [[ -f $candidate && -f $candidate.sha256 ]] || continue
        sum=$(cut -d' ' -f1 "$candidate.sha256")
        if [[ $(sha256sum "$candidate" | cut -d' ' -f1) != "$sum" ]]; then
            echo "Skipping $candidate: its checksum does not match $candidate.sha256" >&2
            continue
        fi
        "$accept" "$candidate" || continue
        # shellcheck disable=SC2034
        archive=$candidate expected=$sum
        return 0
    done
}
