# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that build, test and install in minimal chroots of other Debian releases.

# Where the chroots stay between runs.
chroot_cache=${STOKES_CHROOT_CACHE:-/var/cache/stokes-demo/chroots}

# The first Debian archive (not the security one) in apt's sources, in either format.
archive() {
    local uri
    uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        sed -n 's/^URIs:[[:space:]]*//p' | tr ' ' '\n' | grep -E '/debian/?$' | head -n 1 || true)
    if [[ -z $uri ]]; then
        uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            awk '$1 == "deb" && $2 ~ /\/debian\/?$/ { print $2; exit }' || true)
    fi
    [[ -n $uri ]] || {
        echo "no Debian archive in /etc/apt's sources" >&2
        return 1
    }
    echo "$uri"
}

# Runs a command as root in the chroot, in a mount namespace of its own: /proc and /dev/shm, and
# each folder of this machine given with --bind at its place inside, are mounted there and go
# away with the command, so nothing is left mounted in the cache.
#   in_chroot [--bind FOLDER:INSIDE]... ROOT COMMAND...
in_chroot() {
    local binds=()
    while [[ $1 == --bind ]]; do
        binds+=("$2")
        shift 2
    done
    local root=$1
    shift
    # shellcheck disable=SC2016 # expanded by the inner shells
    unshare --mount --fork /bin/sh -ec '
        root=$1
        shift
        while [ "$1" != -- ]; do
            mkdir -p "$root${1#*:}"
            mount --bind "${1%%:*}" "$root${1#*:}"
            shift
        done
        shift
        exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
            LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/sh -c \
            "mount -t proc proc /proc && mount -t tmpfs tmpfs /dev/shm && exec \"\$@\"" sh "$@"
    ' sh "$root" "${binds[@]}" -- "$@"
}

# Makes a minimal system of `release` in `root` unless one is there already (an interrupted one
# is made anew), and lets it resolve the archive's name.
minimal_system() {
    local release=$1 root=$2
    if [[ ! -e $root/.stokes-base ]]; then
        echo "== $release: a minimal system from $(archive)"
        rm -rf "$root" "$root.new"
        debootstrap --variant=minbase "$release" "$root.new" "$(archive)" >"$root.log"
        touch "$root.new/.stokes-base"
        mv "$root.new" "$root"
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# Waits for the lock of the chroot `name` of the cache: one run at a time, so that no run empties a
# folder under another; says so when it waits. The lock stays held, on fd $chroot_lock, until the
# script closes it (exec {chroot_lock}>&-) or ends.
#   lock_chroot NAME
lock_chroot() {
    local name=$1
    mkdir -p "$chroot_cache"
    exec {chroot_lock}>"$chroot_cache/$name.lock"
    if ! flock --nonblock "$chroot_lock"; then
        echo "== $name: waiting for the chroot, which another run holds"
        flock "$chroot_lock"
    fi
}

# Takes the chroot of `release` for this run, as every script that works in one does: takes the
# release's lock (lock_chroot), makes the minimal system if needed, and installs `packages`
# (names, any order) unless the list remembered in the chroot's .stokes-`marker` is the same;
# `what` names them in the message. Sets chroot_root.
#   take_chroot RELEASE MARKER WHAT [PACKAGE...]
take_chroot() {
    local release=$1 marker=$2 what=$3
    shift 3
    chroot_root=$chroot_cache/$release
    lock_chroot "$release"
    minimal_system "$release" "$chroot_root"
    (($#)) || return 0
    local wanted list
    wanted=$(printf '%s\n' "$@" | sort -u)
    if [[ $(cat "$chroot_root/.stokes-$marker" 2>/dev/null) != "$wanted" ]]; then
        echo "== $release: installing $what"
        mapfile -t list <<<"$wanted"
        in_chroot "$chroot_root" apt-get update -q >/dev/null
        in_chroot "$chroot_root" apt-get install -y -q --no-install-recommends "${list[@]}" \
            >/dev/null
        in_chroot "$chroot_root" apt-get clean
        echo "$wanted" >"$chroot_root/.stokes-$marker"
    fi
}

# Copies the checkout's files (tracked and new, not ignored ones), with their times, into `dest`,
# made anew.
copy_checkout() {
    local dest=$1
    rm -rf "$dest"
    mkdir -p "$dest"
    git ls-files -z --cached --others --exclude-standard |
        tar --null -T - -cf - | tar -C "$dest" -xf -
}
