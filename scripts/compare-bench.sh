#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures what comparing two rounds costs the batch mode, in a Release build: for each size a
# generated challenge and its later round (bench/generate_challenge --later: every figure moved
# by up to 5%, one function in fifty new), then the median wall time of RUNS runs and the
# largest peak memory (maximum resident set size of /usr/bin/time -v) of
#   --batch NEW --no-workbook                 the later round alone
#   --batch NEW --compare OLD --no-workbook   the later round compared with the first
# and their ratios; the goal is at most 2.2 for both.
#   scripts/compare-bench.sh [SIZES...]   default 100000 1000000
# RUNS (default 5) sets the runs per figure, BUILD_DIR (default build-bench) the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# == 0)); then set -- 100000 1000000; fi
# shellcheck source=bench-setup.sh
source scripts/bench-setup.sh "$@"

# Prints "<median milliseconds> <peak KiB>" of RUNS runs of the command; a failed run ends the
# script with its error.
measure() {
  local times=() peak=0 run start end kib
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    if ! /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt"; then
      echo "failed: $*" >&2
      cat "$work/stderr.txt" >&2
      exit 1
    fi
    end=$EPOCHREALTIME
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", (e - s) * 1000 }')")
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    ((kib > peak)) && peak=$kib
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')" \
    "$peak"
}

echo "| functions | NEW alone | NEW --compare OLD | time ratio | peak alone | peak comparing | peak ratio |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
for size in "${sizes[@]}"; do
  old=$work/old-$size new=$work/new-$size
  "$build/bench/generate_challenge" "$old" "$size"
  "$build/bench/generate_challenge" "$new" "$size" --later
  batch=("$program" --batch "$new" --authors "$new/Authors.Ini" --no-workbook --quiet)
  read -r aloneMs aloneKib < <(measure "${batch[@]}")
  read -r comparingMs comparingKib < <(measure "${batch[@]}" --compare "$old")
  awk -v n="$size" -v a="$aloneMs" -v c="$comparingMs" -v pa="$aloneKib" -v pc="$comparingKib" 'BEGIN {
    printf "| %d | %d ms | %d ms | %.2f | %d MiB | %d MiB | %.2f |\n", n, a, c, c / a, (pa + 512) / 1024,
      (pc + 512) / 1024, pc / pa }'
  rm -rf "$old" "$new"
done
