# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the metadata and lintian checks. AppStream 1.0 (Debian 13) warns that the metadata
# names no home page (url-homepage-missing): the project has none published yet
# (docs/packaging.md). The AppStream of Debian 11 and 12 has no such check.
appstream_wants_homepage() {
    local major
    major=$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')
    ((${major:-0} >= 1))
}
