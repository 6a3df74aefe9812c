#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's tests of one file (page.test.mjs unless named), as ctest runs them: skipped (77), saying why, where the page has not been
# built, the test driver is not installed or there is no Chromium; scripts/web/test.sh does all
# three first.
set -euo pipefail
cd "$(dirname "$0")"
site=${STOKES_WEB_SITE:-../../build/web/site}
skip() {
    echo "skipped: $1 (scripts/web/test.sh builds the page and installs the driver)"
    exit 77
}
[[ -f $site/index.html ]] || skip "no page in $site"
[[ -d node_modules/puppeteer-core ]] || skip "puppeteer-core is not installed in tests/web"
[[ -x ${STOKES_CHROMIUM:-/usr/bin/chromium} ]] || skip "no Chromium"
exec node --test --test-reporter=tap "${1:-page.test.mjs}"
