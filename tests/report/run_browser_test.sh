#!/usr/bin/env bash
# Runs the browser test of the results page: installs puppeteer-core as package-lock.json pins
# it into WORK (npm ci, only when the lock changed; never a browser download), then drives
# Debian's Chromium over the page PROGRAM writes for EXAMPLE.
#   run_browser_test.sh PROGRAM EXAMPLE WORK [SCREENSHOT_FOLDER]
set -euo pipefail
program=$1
example=$2
work=$3
screenshots=${4:-$work}
here=$(cd "$(dirname "$0")" && pwd)

modules=$work/node
if [[ ! -d $modules/node_modules ]] || ! cmp -s "$here/package-lock.json" "$modules/package-lock.json"; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
# Node finds the packages beside the test script.
cp "$here/report_page_test.mjs" "$modules/"
node "$modules/report_page_test.mjs" "$program" "$example" "$work" "$screenshots"
