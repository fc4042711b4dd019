#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file is not formatted by .clang-format or does not name its licence, when
# Qt leaks out of src/app, or when a folder of src includes one that stands above it: app ->
# chains -> loading, scoring, report; report -> spreadsheet, names; loading and scoring -> names
# -> core; spreadsheet -> core; or when the tests of a folder include one above it.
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
# Includes "<layer>/..." in the files of `folders` that `allowed` does not name.
check_includes() {
  local allowed=$1 folder=$2
  while IFS=: read -r file _ included; do
    layer=${included#*\"}
    layer=${layer%%/*}
    if [[ " $allowed " != *" $layer "* ]]; then
      echo "$file includes $layer, which $folder must not use" >&2
      status=1
    fi
  done < <(grep -rHnE '^#include "[a-z_]+/' "$folder" --include='*.cpp' --include='*.h' || true)
}
# The tests of a folder use it, those below it and the shared helpers of tests/support, which use
# only core, so that each layer's tests build without the layers above.
for folder in "${!allowed[@]}"; do
  check_includes "${allowed[$folder]}" "src/$folder"
  check_includes "${allowed[$folder]} support" "tests/$folder"
done
check_includes "core support" tests/support

# Every source file names its licence in its first lines (after a shebang).
mapfile -t licensed < <(git ls-files '*.cpp' '*.h' '*.h.in' '*.def' '*.js' '*.mjs' '*.css' '*.cmake' \
  '*CMakeLists.txt' '*.sh' '*.py' .ci/run)
for file in "${licensed[@]}"; do
  if ! head -n 2 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "$file does not name its licence: SPDX-License-Identifier: MIT in its first lines" >&2
    status=1
  fi
done
exit $status
