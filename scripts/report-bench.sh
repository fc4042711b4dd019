#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the results page on generated challenges of 1,000, 10,000 and 100,000 functions (the
# generator of bench/) in a Release build: the batch run's wall time without a workbook, with and
# without --html (median of RUNS runs, default 5), the page's size, and in headless Chromium the
# time until the page is ready and a sort of the Penryn table (medians of 3 loads). Prints a
# Markdown table.
#   scripts/report-bench.sh [SIZES...]
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=bench-setup.sh
source scripts/bench-setup.sh "$@"

# The median wall time in milliseconds of `runs` batch runs with the arguments given.
median_ms() {
  local times=() start end
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    "$program" "$@" >/dev/null
    end=$EPOCHREALTIME
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", (e - s) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}

pages=()
declare -A without with bytes
for size in "${sizes[@]}"; do
  folder=$work/challenge-$size
  "$build/bench/generate_challenge" "$folder" "$size" >/dev/null
  arguments=(--batch "$folder" --authors "$folder/Authors.Ini" --no-workbook)
  page=$work/page-$size.html
  without[$size]=$(median_ms "${arguments[@]}")
  with[$size]=$(median_ms "${arguments[@]}" --html "$page")
  bytes[$size]=$(stat -c %s "$page")
  pages+=("$page")
done

echo "| functions | --no-workbook | with --html | page | ready in Chromium | sort of the Penryn table |"
echo "|---:|---:|---:|---:|---:|---:|"
while read -r page ready sort rows; do
  size=${page##*page-}
  size=${size%.html}
  printf '| %s | %s ms | %s ms (+%s) | %s MB | %s ms | %s ms (%s rows) |\n' "$size" "${without[$size]}" \
    "${with[$size]}" "$((with[$size] - without[$size]))" \
    "$(awk -v b="${bytes[$size]}" 'BEGIN { printf "%.1f", b / 1e6 }')" "$ready" "$sort" "${rows% rows}"
done < <(tests/report/with_puppeteer.sh "$build/report-node" report_bench.mjs "${pages[@]}")
