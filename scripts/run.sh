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
# The authors file lives beside the program; start with the example's when there is none.
if [[ ! -e build-release/src/app/Authors.Ini ]]; then
  cp examples/Move/Authors.Ini build-release/src/app/Authors.Ini
fi
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program" "$PWD/examples/Move"
fi

output=$(mktemp -d)
cp -r examples/Move/. "$output"
echo "No display: running the batch mode on a copy of examples/Move in $output"
"$program" --batch "$output" --json "$output/workspace.json"
echo "The workspace as JSON: $output/workspace.json"
