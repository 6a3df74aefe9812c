#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a check that needs a tool from a distribution package; where the tool is missing, says so
# and reports the check as skipped (status 77, the tests' SKIP_RETURN_CODE).
#   run_if_installed.sh TOOL PACKAGE COMMAND [ARGUMENT]...
set -euo pipefail
tool=$1
package=$2
shift 2
if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian package $package; ./test.sh installs it)"
    exit 77
fi
exec "$@"
