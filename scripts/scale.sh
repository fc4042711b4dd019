#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the batch mode's whole process on generated challenges (the generator of bench/), in a
# Release build: for each size and mode the median wall time of RUNS runs and the largest peak
# memory (maximum resident set size of /usr/bin/time -v). Prints two Markdown tables: every
# size and mode with its result, then each mode across the sizes with the growth over the last
# tenfold and the peak at the largest size. The modes: no workbook (also with --json and with
# --html), the two workbook formats, the three analyses without a workbook, and the
# speed-versus-size chart without a workbook; then the floor, mawk splitting every field of the
# folder's files on one core, measured in the same run.
#   scripts/scale.sh [SIZES...]     e.g. scripts/scale.sh 1000 10000; default 1000 10000 100000 1000000
# RUNS (default 5) sets the runs per figure, BUILD_DIR (default build-bench) the build folder,
# PROGRAM another program to measure (an earlier build, say) instead of the one built.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# == 0)); then set -- 1000 10000 100000 1000000; fi
# shellcheck source=bench-setup.sh
source scripts/bench-setup.sh "$@"
program=${PROGRAM:-$program}
# The chart is drawn by the window module, on Qt's offscreen platform, which wants a runtime
# folder.
cmake --build "$build" -j "${TALLYFORGE_JOBS:-$(nproc)}" --target tallyforge_window >&2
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

# The medians (ms) and peaks (MiB) by "size mode", for the summary.
declare -A median_of peak_of
modes=()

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
  if ((status != 0)); then median=refused; fi
  median_of["$size $label"]=$median
  peak_of["$size $label"]=$(((peak + 512) / 1024))
  [[ " ${modes[*]} " == *" $label "* ]] || modes+=("$label")
}

floor="floor: mawk splitting every field"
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
  row "$size" "$floor" mawk -F'\t' '{ fields += NF } END { print fields }' "$folder"/*.txt
  rm -rf "$folder"
done

# Each mode across the sizes; the growth is over the last two sizes, the ratio to mawk is the
# run without a workbook against the floor at the same size.
largest=${sizes[-1]}
echo
printf '| mode |'
printf ' %s |' "${sizes[@]}"
printf ' growth %s -> %s | peak at %s |\n' "${sizes[-2]:-}" "$largest" "$largest"
printf '|---|'
for size in "${sizes[@]}"; do printf -- '---:|'; done
echo '---:|---:|'
for mode in "${modes[@]}"; do
  printf '| %s |' "$mode"
  for size in "${sizes[@]}"; do
    time=${median_of["$size $mode"]}
    if [[ $mode == --no-workbook && $time != refused ]]; then
      time="$time ms ($(awk -v a="$time" -v b="${median_of["$size $floor"]}" 'BEGIN { printf "%.1fx mawk", a / b }'))"
    elif [[ $time != refused ]]; then
      time="$time ms"
    fi
    printf ' %s |' "$time"
  done
  growth=
  if ((${#sizes[@]} > 1)); then
    growth=$(awk -v a="${median_of["${sizes[-2]} $mode"]}" -v b="${median_of["$largest $mode"]}" \
      'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.1f", b / a }')
  fi
  printf ' %s | %s MiB |\n' "$growth" "${peak_of["$largest $mode"]}"
done
