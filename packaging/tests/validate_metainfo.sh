#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the AppStream metadata with every pedantic hint shown, without the network; any
# warning or error fails, but for the missing home page, which is shown as information.
#   validate_metainfo.sh METAINFO
set -euo pipefail
source "$(dirname "$0")/appstream_version.sh"
options=(--pedantic --no-net)
if appstream_wants_homepage; then
    options+=(--override=url-homepage-missing=info)
fi
exec appstreamcli validate "${options[@]}" "$1"
