# SPDX-License-Identifier: GPL-3.0-or-later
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

# Runs a command as root in the chroot, in a mount namespace of its own: /proc and /dev/shm are
# mounted there and go away with the command, so nothing is left mounted in the cache.
in_chroot() {
    local root=$1
    shift
    unshare --mount --fork chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/sh -c \
        'mount -t proc proc /proc && mount -t tmpfs tmpfs /dev/shm && exec "$@"' sh "$@"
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
