#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes one target for SECONDS with libFuzzer, ASan and UBSan:
#   scripts/fuzz.sh TARGET SECONDS [LIBFUZZER FLAGS...]    (scripts/fuzz.sh --list names the targets)
# Builds build-fuzz with clang, seeds the target's corpus from the fixtures, fuzz/seeds and the
# inputs kept in fuzz/regressions, and grows it in build-fuzz/corpus/TARGET. An input that
# fails is saved in build-fuzz/artifacts/TARGET and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t targets < <(sed -n 's/^TALLYFORGE_FUZZ_TARGET(\([a-z_]*\), .*/\1/p' fuzz/fuzz_targets.def)
if [[ "${1:-}" == --list ]]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [[ $# -lt 2 || " ${targets[*]} " != *" $1 "* || ! "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS, TARGET one of: ${targets[*]}" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

scripts/install-deps.sh build-and-run fuzzing
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTALLYFORGE_FUZZ=ON -DTALLYFORGE_BUILD_GUI=OFF -DTALLYFORGE_BUILD_TESTS=OFF -DTALLYFORGE_BUILD_BENCHMARKS=OFF \
  >/dev/null
cmake --build "$build" -j "${TALLYFORGE_JOBS:-$(nproc)}" --target "fuzz_$target"

# One input standing for a folder: "@@ NAME" before each file (fuzz/scratch.h).
as_folder() {
  local file
  for file in "$@"; do
    printf '@@ %s\n' "$(basename "$file")"
    cat "$file"
    printf '\n'
  done
}

seeds=$build/seeds/$target
rm -rf "$seeds"
mkdir -p "$seeds"
example=examples/Move
fixture=tests/data/loading/penryn_conroe
case $target in
  result_file)
    cp "$example"/*Benchmark*.txt "$seeds"/
    for file in "$fixture"/*Benchmark*.txt; do cp "$file" "$seeds/fixture-$(basename "$file")"; done
    ;;
  function_sizes)
    cp "$example/Move_1.3_FunctionSizes.txt" "$seeds/example.txt"
    cp "$fixture/Move_1.3_FunctionSizes.txt" "$seeds/fixture.txt"
    as_folder "$example/Move_1.3_FunctionSizes.txt" "$example"/*Benchmark*.txt >"$seeds/example-folder"
    ;;
  settings)
    cp fuzz/seeds/settings/* "$seeds"/
    ;;
  authors)
    cp "$example/Authors.Ini" "$seeds/example.ini"
    {
      as_folder "$example/Authors.Ini"
      printf '@@ blended\n'
      cut -f1 "$example/Move_1.3_Benchmark_Penryn.txt" | tr -d '\r'
      printf '\n@@ winners\n'
      cut -f1 "$example/Move_1.3_Benchmark_Yonah.txt" | tr -d '\r' | head -16
    } >"$seeds/example-with-rankings"
    ;;
  folder)
    for options in 00 05 0e; do
      { printf "\x$options"; as_folder "$example"/Authors.Ini "$example"/*.txt; } >"$seeds/example-$options"
    done
    { printf '\x02'; as_folder "$fixture"/*Benchmark*.txt; } >"$seeds/fixture-without-sizes"
    # Two rounds compared (fuzz/folder_target.cpp): the later round, "@@@ EARLIER", the earlier.
    rounds=tests/data/compare
    { printf '\x00'; as_folder "$rounds"/move_new/*; printf '\n@@@ EARLIER\n'; as_folder "$rounds"/move_old/*; } \
      >"$seeds/two-rounds"
    ;;
  workbook | command_line)
    cp fuzz/seeds/"$target"/* "$seeds"/
    ;;
esac
for kept in fuzz/regressions/"$target"; do
  if [[ -d $kept ]]; then
    cp "$kept"/* "$seeds"/ 2>/dev/null || true
  fi
done

corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"
# The targets' scratch files go to memory where they can, into a folder removed at the end: a
# target that crashes leaves its files behind.
scratch_base=/tmp
if [[ -d /dev/shm && -w /dev/shm ]]; then
  scratch_base=/dev/shm
fi
TMPDIR=$(mktemp -d "$scratch_base/tallyforge-fuzz-$target.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Workbook operations take many lines to reach a sheet's limits.
max_len=16384
if [[ $target == workbook ]]; then max_len=262144; fi
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$max_len" \
  -dict=fuzz/tallyforge.dict -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$corpus" "$seeds"
