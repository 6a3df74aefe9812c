#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs those of the named Debian packages that are not installed yet; quiet when none is missing.
#   scripts/ensure-packages.sh [--print] [LIST.txt | PACKAGE]...
# An argument ending in .txt is a package list (scripts/*-packages.txt): one package a line,
# "#" starts a comment, blank lines are left out. Any other argument is a package's name.
# --print only writes the names, one a line, for a script that installs them elsewhere (a chroot).
set -euo pipefail
print=false
if [[ ${1-} == --print ]]; then
    print=true
    shift
fi
wanted=()
for argument in "$@"; do
    if [[ $argument == *.txt ]]; then
        [[ -f $argument ]] || {
            echo "ensure-packages.sh: no package list $argument" >&2
            exit 2
        }
        mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' \
            -e '/^$/d' "$argument")
    else
        wanted+=("$argument")
    fi
done
if $print; then
    ((${#wanted[@]} == 0)) || printf '%s\n' "${wanted[@]}"
    exit 0
fi
missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) != 0 ]]; then
    sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run (an unattended upgrade, a second build) holds the lock for a while: wait for it.
lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock[@]}" update -q
$sudo apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
