# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the builds that take a ready-made static Qt from an archive (the Windows program, the
# web page): the cache folder, and the first of several archives that can be trusted.

# The project's cache: STOKES_CACHE, by default ~/.cache/stokes-demo (or $XDG_CACHE_HOME's).
# shellcheck disable=SC2034 # for the scripts that source this file, as archive and expected
cache=${STOKES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stokes-demo}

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
