#!/usr/bin/env bash
# Builds everything and runs every test: the Debug build, then the ASan+UBSan build.
# Set TALLYFORGE_SKIP_SANITIZERS=1 to run the Debug build only.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build-and-run tests

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

scripts/check-format.sh
run_suite build -DCMAKE_BUILD_TYPE=Debug -DTALLYFORGE_WERROR=ON
if [[ "${TALLYFORGE_SKIP_SANITIZERS:-0}" != 1 ]]; then
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTALLYFORGE_WERROR=ON -DTALLYFORGE_SANITIZE=ON \
    -DTALLYFORGE_BUILD_BENCHMARKS=OFF
fi
