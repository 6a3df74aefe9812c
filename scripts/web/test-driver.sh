#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser tests' driver into tests/web/node_modules exactly as
# tests/web/package-lock.json pins it (npm ci: puppeteer-core, which drives the system's Chromium
# and downloads no browser of its own), for the web page's tests and its benchmark.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Debian packages npm apart from nodejs; a nodejs from elsewhere brings its own.
command -v npm >/dev/null || scripts/ensure-packages.sh npm
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
