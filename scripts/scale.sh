#!/usr/bin/env bash
# Measures the batch mode's whole process on generated challenges of 1,000, 10,000 and 100,000
# functions (the generator of bench/), in a Release build: for each size and mode the median
# wall time of RUNS runs and the largest peak memory (maximum resident set size of
# /usr/bin/time -v). Prints a Markdown table.
#   scripts/scale.sh [SIZES...]     e.g. scripts/scale.sh 1000 10000
# RUNS (default 5) sets the runs per figure, BUILD_DIR (default build-bench) the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=bench-setup.sh
source scripts/bench-setup.sh "$@"

# One run: prints "<milliseconds> <peak KiB> <exit code>".
measure() {
  local start end status=0
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/time.txt" "$program" "$@" >/dev/null 2>"$work/stderr.txt" || status=$?
  end=$EPOCHREALTIME
  local peak
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  awk -v s="$start" -v e="$end" -v p="$peak" -v c="$status" 'BEGIN { printf "%.0f %d %d\n", (e - s) * 1000, p, c }'
}

echo "| functions | mode | time (median of $runs) | peak memory | result |"
echo "|---:|---|---:|---:|---|"
for size in "${sizes[@]}"; do
  folder=$work/challenge-$size
  "$build/bench/generate_challenge" "$folder" "$size"
  for mode in --no-workbook xls xlsx; do
    arguments=(--batch "$folder" --authors "$folder/Authors.Ini")
    if [[ $mode == --no-workbook ]]; then arguments+=(--no-workbook); else arguments+=(--format "$mode"); fi
    times=()
    peak=0
    status=0
    for ((run = 0; run < runs; run++)); do
      read -r ms kib code < <(measure "${arguments[@]}")
      times+=("$ms")
      ((kib > peak)) && peak=$kib
      status=$code
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
    result=ok
    if ((status != 0)); then
      result="exit $status: $(head -c 120 "$work/stderr.txt" | tr '\n\t' '  ')"
    elif [[ -s $work/stderr.txt ]]; then
      result="ok, warning: $(head -c 80 "$work/stderr.txt" | tr '\n\t' '  ')"
    fi
    label=$mode
    [[ $mode != --no-workbook ]] && label=".$mode"
    printf '| %s | %s | %s ms | %s MiB | %s |\n' "$size" "$label" "$median" "$(((peak + 512) / 1024))" "$result"
  done
done
