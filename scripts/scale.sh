#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the batch mode's whole process on generated challenges (the generator of bench/), in a
# Release build: for each size and mode the median wall time of RUNS runs and the largest peak
# memory (maximum resident set size of /usr/bin/time -v). Prints a Markdown table. The modes:
# no workbook (also with --json and with --html), the two workbook formats, the three analyses without a workbook, and the
# speed-versus-size chart without a workbook; then the floor, mawk splitting every field of
# the folder's files on one core.
#   scripts/scale.sh [SIZES...]     e.g. scripts/scale.sh 1000 10000; default 1000 10000 100000
#   scripts/scale.sh 1000000        the 1,000,000 row (minutes: the .xlsx run alone takes long)
# RUNS (default 5) sets the runs per figure, BUILD_DIR (default build-bench) the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=bench-setup.sh
source scripts/bench-setup.sh "$@"
# The chart is drawn by the window module, on Qt's offscreen platform, which wants a runtime
# folder.
cmake --build "$build" -j 6 --target tallyforge_window >&2
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# One run of a command: prints "<milliseconds> <peak KiB> <exit code>".
measure() {
  local start end status=0
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || status=$?
  end=$EPOCHREALTIME
  local peak
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  awk -v s="$start" -v e="$end" -v p="$peak" -v c="$status" 'BEGIN { printf "%.0f %d %d\n", (e - s) * 1000, p, c }'
}

# Runs the command RUNS times and prints a table row: size, label, median, peak, result.
row() {
  local size=$1 label=$2
  shift 2
  local times=() peak=0 status=0 ms kib code
  for ((run = 0; run < runs; run++)); do
    read -r ms kib code < <(measure "$@")
    times+=("$ms")
    ((kib > peak)) && peak=$kib
    status=$code
  done
  local median result=ok
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  if ((status != 0)); then
    result="exit $status: $(head -c 120 "$work/stderr.txt" | tr '\n\t' '  ')"
  elif grep -q '^tallyforge: warning: ' "$work/stderr.txt"; then
    result="ok, $(grep -m 1 '^tallyforge: warning: ' "$work/stderr.txt" | cut -c 13- | head -c 89 | tr '\t' ' ')"
  fi
  printf '| %s | %s | %s ms | %s MiB | %s |\n' "$size" "$label" "$median" "$(((peak + 512) / 1024))" "$result"
}

echo "| functions | mode | time (median of $runs) | peak memory | result |"
echo "|---:|---|---:|---:|---|"
for size in "${sizes[@]}"; do
  folder=$work/challenge-$size
  "$build/bench/generate_challenge" "$folder" "$size"
  batch=("$program" --batch "$folder" --authors "$folder/Authors.Ini")
  analyses=(--speed-versus-size SSE2 --functions-to-remove --weights)
  row "$size" --no-workbook "${batch[@]}" --no-workbook
  row "$size" "--no-workbook --json" "${batch[@]}" --no-workbook --json "$work/results.json"
  row "$size" "--no-workbook --html" "${batch[@]}" --no-workbook --html "$work/results.html"
  row "$size" .xls "${batch[@]}" --format xls
  row "$size" .xlsx "${batch[@]}" --format xlsx
  row "$size" "analyses, no workbook" "${batch[@]}" --no-workbook "${analyses[@]}"
  row "$size" "--chart, no workbook" "${batch[@]}" --no-workbook --speed-versus-size SSE2 \
    --chart "$work/chart.png"
  row "$size" "floor: mawk splitting every field" mawk -F'\t' '{ fields += NF } END { print fields }' \
    "$folder"/*.txt
done
