#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program in build-release and opens it on a copy of the bundled example challenge in
# build-release/example/Move, so that what it writes stays out of the source tree: the window
# where there is a display, the batch mode where there is none. Installs the Debian packages
# that building and running need when any is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build-and-run
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYFORGE_BUILD_TESTS=OFF \
  -DTALLYFORGE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${TALLYFORGE_JOBS:-$(nproc)}" --target tallyforge

program=$build/src/app/tallyforge
# The example's input files, its authors file among them, fresh each time; a workbook of an
# earlier run stays beside them.
folder=$build/example/Move
mkdir -p "$folder"
cp examples/Move/Authors.Ini examples/Move/*.txt "$folder"/

echo "The program: $PWD/$program"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "Opening the window on a copy of the example challenge in $PWD/$folder"
  echo "(\"Do All\" writes MoveBenchmark13.xls there)."
  exec "$program" "$PWD/$folder"
fi

echo "No display: running the batch mode on a copy of the example challenge in $PWD/$folder"
"$program" --batch "$PWD/$folder" --json "$PWD/$folder/workspace.json"
echo "The workspace as JSON: $PWD/$folder/workspace.json"
