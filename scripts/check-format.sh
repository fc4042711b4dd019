#!/usr/bin/env bash
# Fails when a source file is not formatted by .clang-format, when Qt leaks out of src/app, or
# when a folder of src includes one that stands above it: app -> chains -> loading, scoring,
# report; report -> spreadsheet, names; loading and scoring -> names -> core; spreadsheet -> core.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ((${#sources[@]} > 0)); then
  clang-format --dry-run --Werror "${sources[@]}"
fi

if grep -rlE '#include <Q' src --include='*.cpp' --include='*.h' | grep -v '^src/app/'; then
  echo "Qt is included outside src/app" >&2
  exit 1
fi

declare -A allowed=(
  [core]="core"
  [names]="core names"
  [loading]="core names loading"
  [scoring]="core names scoring"
  [spreadsheet]="core spreadsheet"
  [report]="core names spreadsheet report"
  [chains]="core names loading scoring spreadsheet report chains"
)
status=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file _ included; do
    layer=${included#*\"}
    layer=${layer%%/*}
    if [[ " ${allowed[$folder]} " != *" $layer "* ]]; then
      echo "$file includes $layer, which src/$folder must not use" >&2
      status=1
    fi
  done < <(grep -rHnE '^#include "[a-z_]+/' "src/$folder" --include='*.cpp' --include='*.h' || true)
done
exit $status
