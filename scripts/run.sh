#!/usr/bin/env bash
# Builds the program and opens it on the bundled example challenge: the window where there
# is a display, the batch mode where there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYFORGE_BUILD_TESTS=OFF \
  -DTALLYFORGE_BUILD_BENCHMARKS=OFF
cmake --build build-release -j "$(nproc)" --target tallyforge

program=build-release/src/app/tallyforge
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program" "$PWD/examples/Move"
fi

output=$(mktemp -d)
cp -r examples/Move/. "$output"
"$program" --batch "$output" --authors "$output/Authors.Ini" --json "$output/workspace.json"
echo "No display: ran the batch mode. The workbook and workspace.json are in $output"
