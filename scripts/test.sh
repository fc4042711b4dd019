#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test, in four builds, each with warnings as errors: Debug,
# Release, clang 14 (Debug, the window included), then Debug with ASan+UBSan. Then says how
# long each took.
#   TALLYFORGE_DEBUG_ONLY=1        the Debug build only, for a quick run
#   TALLYFORGE_SKIP_SANITIZERS=1   every build but the ASan+UBSan one
#   TALLYFORGE_JOBS=N              N jobs for building and testing (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."

# clang 14 comes with the fuzzing group.
scripts/install-deps.sh build-and-run tests fuzzing

jobs=${TALLYFORGE_JOBS:-$(nproc)}
timings=()
run_suite() {
  local name=$1 dir=$2
  shift 2
  local start=$SECONDS
  cmake -S . -B "$dir" -G Ninja -DTALLYFORGE_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  timings+=("$(printf '%-16s %4d s' "$name" $((SECONDS - start)))")
}

scripts/check-format.sh
run_suite Debug build -DCMAKE_BUILD_TYPE=Debug
if [[ "${TALLYFORGE_DEBUG_ONLY:-0}" != 1 ]]; then
  run_suite Release build-release-check -DCMAKE_BUILD_TYPE=Release
  run_suite "clang 14" build-clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14
  if [[ "${TALLYFORGE_SKIP_SANITIZERS:-0}" != 1 ]]; then
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      run_suite "ASan+UBSan" build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTALLYFORGE_SANITIZE=ON \
      -DTALLYFORGE_BUILD_BENCHMARKS=OFF
  fi
fi
printf 'test.sh: build and tests, %s jobs:\n' "$jobs" >&2
printf '  %s\n' "${timings[@]}" >&2
