#!/bin/sh
# SPDX-License-Identifier: MIT
# Takes docs/screenshot-first-run.png again: the window as a first run from an empty home
# folder shows it, on a 1920 x 1080 virtual screen.
#   scripts/screenshot-first-run.sh [PROGRAM] [OUTPUT]
set -eu
program=${1:-build/src/app/tallyforge}
output=${2:-docs/screenshot-first-run.png}
display=:${SCREENSHOT_DISPLAY:-87}

home=$(mktemp -d)
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" ${window:+"$window"} 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 1

env -u XDG_CONFIG_HOME HOME="$home" DISPLAY="$display" "$program" &
window=$!
id=$(DISPLAY="$display" timeout 20 xdotool search --sync --onlyvisible --name Tallyforge | head -n 1)
sleep 1
DISPLAY="$display" import -window "$id" "$output"
echo "written $output"
