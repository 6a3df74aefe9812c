#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Serves the web page's folder on this computer only, with the compressed copies and the types a
# web server should send (scripts/web/serve.py):
#   scripts/web/serve.sh [FOLDER] [PORT]
# FOLDER is an unpacked stokes-demo folder of the web page's archive, or the clone's build/web/site
# (scripts/web/build.sh) when none is named; PORT is 8080 when none is named, 0 takes a free one.
# Then open the address it prints in a browser. Ctrl+C stops it.
set -euo pipefail
here=$(dirname "$0")
site=$here/../../build/web/site
if (($#)) && [[ ! $1 =~ ^[0-9]+$ ]]; then
    site=$1
    shift
fi
(($# <= 1)) || {
    echo "usage: $0 [FOLDER] [PORT]" >&2
    exit 2
}
[[ -f $site/index.html ]] || {
    echo "Нет страницы в $site: укажите распакованную папку stokes-demo." >&2
    echo "No page in $site: name the unpacked folder stokes-demo (or build the clone's with" \
        "scripts/web/build.sh)." >&2
    exit 1
}
exec /usr/bin/python3 "$here/serve.py" "$site" "${1:-8080}"
