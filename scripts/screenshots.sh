#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Retakes the window's screenshots in docs/: the status summary after "Do All", a page whose
# results are out of date with its bar, the Comparison page comparing the example with an
# earlier round made from it, and the window in German after "Do All". The window runs under
# Xvfb at 1920 x 1080 on a copy of the example, with a scratch home folder; xdotool presses the
# window's mnemonics.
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

# The earlier round, 1.2: the example's figures moved by -7% to +8% (Penryn's RTL function by
# -5%, a drift), and one function that it did not have yet.
earlierRound() {
  mkdir -p "$scratch/Move 1.2"
  cp examples/Move/Authors.Ini "$scratch/Move 1.2/"
  local file name
  for file in examples/Move/*.txt; do
    name=$(basename "$file")
    awk -F'\t' -v OFS='\t' -v ORS='\r\n' '
      { sub(/\r$/, "") }
      NR == 1 { sub(/1\.3/, "1.2") }
      /^Move_MVN_SSE3_1\t/ { next }
      NF >= 4 && $NF ~ /^[0-9]+$/ && FILENAME !~ /FunctionSizes/ {
        f = (/_RTL_/ && FILENAME ~ /Penryn/) ? 0.95 : (NR % 5 == 0 ? 1.08 : NR % 5 == 1 ? 0.93 : NR % 5 == 2 ? 0.99 : 1)
        total = 0
        for (i = 2; i < NF; i++) if ($i ~ /^[0-9]+$/) { $i = int($i * f + 0.5); total += $i }
        $NF = total
      }
      { print }' "$file" >"$scratch/Move 1.2/${name/1.3/1.2}"
  done
}
earlierRound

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
keys ctrl+Next ctrl+Next ctrl+Next ctrl+Next ctrl+Next  # from Winners to the Comparison page
keys alt+m                 # Compare With…: the folder chooser
xdotool type --delay 20 "$scratch/Move 1.2"
keys Return
sleep 2
shoot window-comparison.png
kill "$app"
wait "$app" || true

# The same window for a German user, after Do All ("Alles ausführen").
start LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=
keys alt+f
xdotool key Return
sleep 1
shoot window-de.png
echo "docs/screenshot-status-summary.png, docs/screenshot-out-of-date.png, docs/window-comparison.png and docs/window-de.png retaken"
