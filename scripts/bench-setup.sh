# SPDX-License-Identifier: MIT
# Sourced by the measuring scripts, from the repository's root, with the sizes as arguments:
# builds the program and the challenge generator in Release and sets `runs` (RUNS, default 5),
# `build` (BUILD_DIR, default build-bench), `sizes` (default 1000 10000 100000), `program` and
# `work`, a temporary folder removed on exit. TALLYFORGE_JOBS sets the build's jobs (default: every
# core), as for the other scripts.
runs=${RUNS:-5}
build=${BUILD_DIR:-build-bench}
sizes=("$@")
if ((${#sizes[@]} == 0)); then sizes=(1000 10000 100000); fi

scripts/install-deps.sh build-and-run tests >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYFORGE_BUILD_TESTS=OFF \
  -DTALLYFORGE_BUILD_BENCHMARKS=ON >&2
cmake --build "$build" -j "${TALLYFORGE_JOBS:-$(nproc)}" --target tallyforge generate_challenge >&2
program=$build/src/app/tallyforge

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
