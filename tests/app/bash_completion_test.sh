#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sources the bash completion and checks its answers for each kind of value:
#   tests/app/bash_completion_test.sh COMPLETION
set -euo pipefail
source "$1"
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
mkdir Move Mine
touch Authors.Ini other.ini notes.txt Move.xlsx

failures=0
# expect "WORDS BEFORE THE CURSOR" "THE ANSWERS, sorted": the words as bash splits them
# (also at a colon), the last one the word under the cursor.
expect() {
  read -ra COMP_WORDS <<<"tallyforge $1"
  [[ $1 == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tallyforge
  local answers
  answers=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  if [[ $answers != "$2" ]]; then
    echo "after 'tallyforge $1': '$answers', not '$2'" >&2
    failures=$((failures + 1))
  fi
}

expect '--ba' '--batch'
expect '--help' '--help --help-all'
expect '--batch Move --j' '--json'
expect '--batch M' 'Mine Move'
expect '-batch M' 'Mine Move'
expect '--authors ' 'Authors.Ini Mine Move other.ini'
expect '--format ' 'xls xlsx'
expect '--format xlsx --output Move' 'Move Move.xlsx'
expect '--speed-versus-size SSE' 'SSE SSE2 SSE3'
expect '--speed-versus-size SSE2 : K' 'KRT'
expect '--speed-versus-size SSE2 :' ':All :BZS :GHX :KRT :MVN :NQD :TWF :UJ :YV :ZIV'
expect 'Mo' 'Move'
complete -p tallyforge | grep -q -- '-F _tallyforge' || {
  echo "the completion is not bound to tallyforge" >&2
  failures=$((failures + 1))
}
exit $((failures > 0))
