#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Serves the web page (build/web/site, made by scripts/web/build.sh) on this computer only:
#   scripts/web/serve.sh [PORT]     (default 8080; 0 takes a free port)
# then open the address it prints in a browser. Ctrl+C stops it.
set -euo pipefail
cd "$(dirname "$0")/../.."
site=${STOKES_WEB_SITE:-build/web/site}
[[ -f $site/index.html ]] || {
    echo "no page in $site: build it with scripts/web/build.sh" >&2
    exit 1
}
exec /usr/bin/python3 scripts/web/serve.py "$site" "${1:-8080}"
