#!/usr/bin/env bash
# Fails when a source file is not formatted by .clang-format, or when Qt leaks out of src/app.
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
