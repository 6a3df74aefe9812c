#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lintian on the Debian package: errors and warnings fail, pedantic and informational tags are
# only shown. lintian validates the AppStream metadata itself and cannot be told to overlook the
# missing home page alone; where AppStream asks for one, the metadata's own check
# (validate_metainfo.sh, which overlooks only that) stands in for lintian's.
#   run_lintian.sh PACKAGE
set -euo pipefail
source "$(dirname "$0")/appstream_version.sh"
options=(--pedantic --info --fail-on error,warning)
if command -v appstreamcli >/dev/null && appstream_wants_homepage; then
    options+=(--suppress-tags appstream-metadata-validation-failed)
fi
exec lintian "${options[@]}" "$1"
