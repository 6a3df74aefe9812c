#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the AppStream metadata with every pedantic hint shown, without the network; any
# warning or error fails.
#   validate_metainfo.sh METAINFO [appstreamcli options]...
# AppStream 1.0 (Debian 13) also warns that no home page is named: the project has none
# published yet, so that one warning is shown as information there (docs/packaging.md); the
# AppStream of Debian 11 and 12 does not know it.
set -euo pipefail
metainfo=$1
shift
options=(--pedantic --no-net "$@")
version=$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')
if ((${version:-0} >= 1)); then
    options+=(--override=url-homepage-missing=info)
fi
exec appstreamcli validate "${options[@]}" "$metainfo"
