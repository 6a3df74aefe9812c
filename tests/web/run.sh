#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's tests, as ctest runs them, in the browser STOKES_BROWSER names (chromium, the
# default, or firefox):
#   run.sh [FILE.test.mjs...]     (default page.test.mjs)
# skipped (77), saying why, where the page has not been built, the test driver is not installed
# or there is no such browser; scripts/web/test.sh does all three first.
set -euo pipefail
cd "$(dirname "$0")"
site=${STOKES_WEB_SITE:-../../build/web/site}
skip() {
    echo "skipped: $1 (scripts/web/test.sh builds the page and installs the driver)"
    exit 77
}
[[ -f $site/index.html ]] || skip "no page in $site"
[[ -d node_modules/puppeteer-core ]] || skip "puppeteer-core is not installed in tests/web"
case ${STOKES_BROWSER:-chromium} in
chromium) [[ -x ${STOKES_CHROMIUM:-/usr/bin/chromium} ]] || skip "no Chromium" ;;
firefox) [[ -x ${STOKES_FIREFOX:-/usr/bin/firefox-esr} ]] || skip "no Firefox ESR" ;;
*) echo "STOKES_BROWSER=$STOKES_BROWSER: chromium or firefox" >&2; exit 2 ;;
esac
(($#)) || set -- page.test.mjs
exec node --test --test-reporter=tap "$@"
