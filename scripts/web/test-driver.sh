#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser tests' driver into tests/web/node_modules exactly as
# tests/web/package-lock.json pins it (npm ci: puppeteer-core, which drives the system's Chromium
# and downloads no browser of its own), for the web page's tests and its benchmark.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v npm >/dev/null || scripts/ensure-packages.sh scripts/web/driver-packages.txt
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
