#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lintian on the Debian package as a distribution runs it, with the package's own overrides:
# errors and warnings fail, pedantic and informational tags are only shown.
#   run_lintian.sh PACKAGE
set -euo pipefail
exec lintian --pedantic --info --fail-on error,warning "$1"
