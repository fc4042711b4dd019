#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the results page on generated challenges of 1,000, 10,000 and 100,000 functions (the
# generator of bench/) in a Release build, the batch run without a workbook, with and without
# --html: its wall time and its peak resident memory (/usr/bin/time -v), medians of RUNS runs
# (default 5) taken in pairs, and the page's size. In headless Chromium, for pages of up to
# BROWSER_MAX functions (default 100,000), medians of three loads each in a browser of its own
# (tests/report/report_bench.mjs): the time until the page is ready against the time its script
# takes merely to decode the data, the slowest tab to open, a sort of the Penryn table, and the
# renderer's peak memory after opening every tab against its peak at the first view; and by the
# page's own clock, the moment it was ready against the moment its file was parsed plus the
# decoding, which is what merely reading its data takes. Prints Markdown tables.
#   scripts/report-bench.sh [SIZES...]
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=bench-setup.sh
source scripts/bench-setup.sh "$@"
browser_max=${BROWSER_MAX:-100000}

# One batch run with the arguments given: "<wall ms> <peak KiB>".
measured_run() {
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/time.txt" "$program" "$@" >/dev/null
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" '/Maximum resident set size/ { printf "%.0f %s\n", (e - s) * 1000, $NF }' \
    "$work/time.txt"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

pages=()
declare -A without with peak_without peak_with bytes
for size in "${sizes[@]}"; do
  folder=$work/challenge-$size
  "$build/bench/generate_challenge" "$folder" "$size" >/dev/null
  arguments=(--batch "$folder" --authors "$folder/Authors.Ini" --no-workbook)
  page=$work/page-$size.html
  : >"$work/without.txt"
  : >"$work/with.txt"
  for ((run = 0; run < runs; run++)); do
    measured_run "${arguments[@]}" >>"$work/without.txt"
    measured_run "${arguments[@]}" --html "$page" >>"$work/with.txt"
  done
  without[$size]=$(cut -d' ' -f1 "$work/without.txt" | median)
  with[$size]=$(cut -d' ' -f1 "$work/with.txt" | median)
  peak_without[$size]=$(cut -d' ' -f2 "$work/without.txt" | median)
  peak_with[$size]=$(cut -d' ' -f2 "$work/with.txt" | median)
  bytes[$size]=$(stat -c %s "$page")
  if ((size <= browser_max)); then pages+=("$page"); fi
done

mib() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "| functions | --no-workbook | with --html | added | peak without | peak with | ratio | page |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|"
for size in "${sizes[@]}"; do
  printf '| %s | %s ms | %s ms | %s ms (%sx) | %s MiB | %s MiB | %s | %s MB |\n' "$size" "${without[$size]}" \
    "${with[$size]}" "$((with[$size] - without[$size]))" \
    "$(ratio "$((with[$size] - without[$size]))" "${without[$size]}")" "$(mib "${peak_without[$size]}")" \
    "$(mib "${peak_with[$size]}")" "$(ratio "${peak_with[$size]}" "${peak_without[$size]}")" \
    "$(awk -v b="${bytes[$size]}" 'BEGIN { printf "%.1f", b / 1e6 }')"
done
if ((${#pages[@]} == 0)); then exit 0; fi

echo
echo "| functions | ready | decoding the data | ready / decoding | ready, page's clock | file parsed + decoding | ready / that | slowest tab | sort of the Penryn table | renderer first view | renderer peak | ratio |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
while read -r page ready decode tab part sort rows first peak ready_at parsed_at; do
  size=${page##*page-}
  size=${size%.html}
  printf '| %s | %s ms | %s ms | %s | %s ms | %s ms | %s | %s ms (%s) | %s ms (%s rows) | %s MiB | %s MiB | %s |\n' \
    "$size" "$ready" "$decode" "$(ratio "$ready" "$decode")" "$ready_at" "$((parsed_at + decode))" \
    "$(ratio "$ready_at" "$((parsed_at + decode))")" "$tab" "$part" "$sort" "$rows" "$first" "$peak" \
    "$(ratio "$peak" "$first")"
done < <(tests/report/with_puppeteer.sh "$build/report-node" report_bench.mjs "${pages[@]}" | grep "^$work/")
