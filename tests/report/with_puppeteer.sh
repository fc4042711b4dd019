#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Node script of this folder with puppeteer-core as package-lock.json pins it, installed
# into WORK/node (npm ci, only when the lock changed; never a browser download: the scripts drive
# Debian's Chromium).
#   with_puppeteer.sh WORK SCRIPT [ARGUMENTS...]
set -euo pipefail
work=$1
script=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

modules=$work/node
if [[ ! -d $modules/node_modules ]] || ! cmp -s "$here/package-lock.json" "$modules/package-lock.json"; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
# Node finds the packages beside the script.
cp "$here/$script" "$modules/"
node "$modules/$script" "$@"
