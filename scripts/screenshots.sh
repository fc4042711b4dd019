#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Retakes the window's screenshots in docs/: the status summary after "Do All", a page whose
# results are out of date with its bar, and the window in German after "Do All". The window runs under Xvfb at 1920 x 1080 on a copy of
# the example, with a scratch home folder; xdotool presses the window's mnemonics.
# Usage: scripts/screenshots.sh [BUILD_DIR] [DISPLAY_NUMBER]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
display=:${2:-87}
program=$PWD/$build/src/app/tallyforge
scratch=$(mktemp -d)
xvfb=
trap 'kill "${app:-}" "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT

mkdir -p "$scratch/home/.config/Tallyforge" "$scratch/Move"
cp examples/Move/Authors.Ini examples/Move/*.txt "$scratch/Move/"
printf '[Settings]\nFilePathLabeledEditText=%s\n' "$scratch/Move" >"$scratch/home/.config/Tallyforge/Tallyforge.Ini"

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp &
xvfb=$!
export DISPLAY=$display
sleep 1
# start [VARIABLE=VALUE...]: the window, in an environment with these variables besides.
start() {
  env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" "$@" "$program" &
  app=$!
  window=$(xdotool search --sync --onlyvisible --name 'Tallyforge' | head -n 1)
}
start

keys() {
  xdotool windowfocus --sync "$window" key "$@"
  sleep 2
}
shoot() {
  import -window root -crop "$(xdotool getwindowgeometry --shell "$window" |
    awk -F= '/WIDTH/{w=$2}/HEIGHT/{h=$2}/^X/{x=$2}/^Y/{y=$2}END{print w "x" h "+" x "+" y}')" "docs/$1"
}

keys alt+d                 # Do All; its box says where the workbook went
xdotool key Return         # closes the box
sleep 1
shoot screenshot-status-summary.png
keys alt+a                 # Load All again: the winners computed before are out of date
shoot screenshot-out-of-date.png
kill "$app"
wait "$app" || true

# The same window for a German user, after Do All ("Alles ausführen").
start LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=
keys alt+f
xdotool key Return
sleep 1
shoot window-de.png
echo "docs/screenshot-status-summary.png, docs/screenshot-out-of-date.png and docs/window-de.png retaken"
