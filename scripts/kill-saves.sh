#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Stops batch runs with a signal at random moments around their saves and checks what is left:
# the output must be the old file or the new one, whole, and the run must end by the signal
# (exit status 128 and its number) unless it was done before. SIGINT and SIGTERM must leave no
# temporary file; SIGKILL cannot be caught, so after it the next save in the folder, of another
# file, must remove what the killed run left.
#   scripts/kill-saves.sh [FORMATS...]     formats: xls xlsx json (default all three)
# SIGNALS (default "KILL INT TERM") the signals sent, TRIES (default 50) stops per format and
# signal, SIZE (default 10000) functions in the generated challenge, BUILD_DIR (default
# build-bench) the Release build folder. Prints one line per format and signal and exits 1 when
# a file was damaged, a run ended otherwise, or a temporary file was left where none may be.
set -euo pipefail
cd "$(dirname "$0")/.."

read -ra signals <<<"${SIGNALS:-KILL INT TERM}"
tries=${TRIES:-50}
size=${SIZE:-10000}
build=${BUILD_DIR:-build-bench}
formats=("$@")
if ((${#formats[@]} == 0)); then formats=(xls xlsx json); fi

scripts/install-deps.sh build-and-run tests >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYFORGE_BUILD_TESTS=OFF \
  -DTALLYFORGE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "${TALLYFORGE_JOBS:-$(nproc)}" --target tallyforge generate_challenge >&2
program=$(realpath "$build/src/app/tallyforge")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/challenge
"$build/bench/generate_challenge" "$folder" "$size" >/dev/null
# The old files come from a copy of the folder with another size penalty, so they differ.
other=$work/other
cp -r "$folder" "$other"
sed -i 's/^PenaltyForSizeConstant\t.*/PenaltyForSizeConstant\t7\r/' "$other"/*FunctionSizes*.txt

# Prints old, new or damaged: which of the two references FILE holds. An .xlsx is compared
# member by member without its creation time; a file that fails its checksums is damaged.
classify() {
  python3 - "$@" <<'EOF'
import sys, zipfile
path, old, new, fmt = sys.argv[1:5]
def content(p):
    if fmt != "xlsx":
        return open(p, "rb").read()
    with zipfile.ZipFile(p) as z:
        if z.testzip() is not None:
            raise ValueError("bad checksum")
        return {n: z.read(n) for n in z.namelist() if n != "docProps/core.xml"}
try:
    got = content(path)
except Exception:
    print("damaged"); sys.exit()
print("old" if got == content(old) else "new" if got == content(new) else "damaged")
EOF
}

# The median wall time of three runs, in milliseconds.
median_ms() {
  local times=() start
  for _ in 1 2 3; do
    start=$EPOCHREALTIME
    "$program" "$@" >/dev/null 2>&1 || true
    times+=("$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%d", (e - s) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}

# The number of temporary files of saves, of any file, in the folder of FILE.
leftovers() {
  find "$(dirname "$1")" -maxdepth 1 -name '.*.tallyforge-*' | wc -l
}

failed=0
base=(--batch "$folder" --authors "$folder/Authors.Ini")
for format in "${formats[@]}"; do
  case $format in
    xls | xlsx)
      arguments=("${base[@]}" --format "$format")
      # The note that names the workbook, wherever it is printed.
      output=$("$program" "${arguments[@]}" 2>&1 | sed -n 's/^.*Workbook written to //p')
      ;;
    json)
      output=$work/out.json
      arguments=("${base[@]}" --no-workbook --json "$output")
      ;;
    *)
      echo "unknown format $format" >&2
      exit 2
      ;;
  esac
  "$program" "${arguments[@]/#$folder/$other}" >/dev/null
  cp "${output/#$folder/$other}" "$work/old.$format"
  "$program" "${arguments[@]}" >/dev/null
  cp "$output" "$work/new.$format"
  # Kill between the end of the work before the save and a little after the whole run.
  from=$(($(median_ms "${base[@]}" --no-workbook) * 8 / 10))
  to=$(($(median_ms "${arguments[@]}") * 11 / 10))
  for signal in "${signals[@]}"; do
    stopped_status=$((128 + $(kill -l "$signal")))
    declare -A count=([old]=0 [new]=0 [damaged]=0)
    signalled=0 stopped=0 other_status=0 left=0 left_after=0 wrong_after=0
    for ((try = 0; try < tries; try++)); do
      cp "$work/old.$format" "$output"
      # A background job of a script ignores SIGINT unless told otherwise.
      env --default-signal=INT,TERM,HUP "$program" "${arguments[@]}" >/dev/null 2>&1 &
      pid=$!
      sleep "$(awk -v a="$from" -v b="$to" -v r="$RANDOM" 'BEGIN { printf "%.3f", (a + (b - a) * r / 32767) / 1000 }')"
      if kill -s "$signal" "$pid" 2>/dev/null; then signalled=$((signalled + 1)); fi
      status=0
      wait "$pid" 2>/dev/null || status=$?
      if ((status == stopped_status)); then
        stopped=$((stopped + 1))
      elif ((status != 0)); then
        other_status=$((other_status + 1))
      fi
      state=$(classify "$output" "$work/old.$format" "$work/new.$format" "$format")
      count[$state]=$((count[$state] + 1))
      if (($(leftovers "$output") > 0)); then left=$((left + 1)); fi
      if [[ $signal == KILL ]]; then
        "$program" "${base[@]}" --no-workbook --json "$(dirname "$output")/next.json" >/dev/null
        if (($(leftovers "$output") > 0)); then left_after=$((left_after + 1)); fi
      fi
      "$program" "${arguments[@]}" >/dev/null
      if [[ $(classify "$output" "$work/old.$format" "$work/new.$format" "$format") != new ]]; then
        wrong_after=$((wrong_after + 1))
      fi
    done
    after_next=""
    if [[ $signal == KILL ]]; then after_next=", after the next save of another file $left_after"; fi
    echo "$format SIG$signal: $tries tries (signal after ${from}-${to} ms), $signalled signalled while" \
      "running, $stopped ended by it ($stopped_status), $other_status with another status; old kept" \
      "${count[old]}, new whole ${count[new]}, damaged ${count[damaged]}; temporary file left by the run" \
      "$left$after_next (not the new file after the next run $wrong_after)"
    if [[ $signal == KILL ]]; then unsafe=$left_after; else unsafe=$left; fi
    if ((count[damaged] + other_status + unsafe + wrong_after > 0)); then failed=1; fi
    unset count
  done
done
exit $failed
