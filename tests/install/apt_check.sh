#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the package with apt, checks the installed program where the package puts it, and
# removes the package again, leaving nothing of it under /usr:
#   tests/install/apt_check.sh DEB VERSION          (as root)
# Besides tests/install/check.sh on /usr: man finds the manual page by name and renders it
# without warnings, and the bash completion where bash-completion loads it completes options and
# their values.
set -euo pipefail

fail() {
  echo "apt_check.sh: $*" >&2
  exit 1
}
[[ $# -eq 2 ]] || {
  echo "usage: tests/install/apt_check.sh DEB VERSION" >&2
  exit 2
}
deb=$(realpath "$1")
version=$2
((EUID == 0)) || fail "installing a package needs root"
# A Tallyforge the machine has already is the user's: it is not replaced, nor removed after.
if dpkg-query -W -f='${Status}' tallyforge 2>/dev/null | grep -q 'install ok installed'; then
  fail "tallyforge is installed already; remove it first (apt-get remove --purge tallyforge)"
fi

scratch=$(mktemp -d)
removed=0
cleanup() {
  ((removed)) || DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y tallyforge >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

find /usr | sort >"$scratch/before"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >"$scratch/install" 2>&1 ||
  fail "apt-get install $deb failed: $(cat "$scratch/install")"
[[ $(dpkg-query -W -f='${Version}' tallyforge) == "$version" ]] || fail "apt installed another version"
dpkg -L tallyforge | sort >"$scratch/owned"

tests/install/check.sh /usr "$version"

[[ $(man -w tallyforge) == /usr/share/man/man1/tallyforge.1.gz ]] || fail "man -w tallyforge says $(man -w tallyforge 2>&1)"
LC_ALL=C MANWIDTH=80 man --warnings tallyforge >/dev/null 2>"$scratch/man-warnings"
[[ ! -s $scratch/man-warnings ]] || fail "man --warnings tallyforge: $(cat "$scratch/man-warnings")"

# compgen's answers through the completion as bash-completion loads it, by the command's name.
completes() {
  bash -c 'source /usr/share/bash-completion/completions/tallyforge
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    "$(complete -p tallyforge | grep -oE -- "-F [^ ]+" | cut -c4-)" tallyforge "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    echo "${COMPREPLY[*]}"' - "$@"
}
[[ $(completes tallyforge --ver) == --version ]] || fail "the completion gives $(completes tallyforge --ver) for --ver"
[[ $(completes tallyforge --format '') == "xls xlsx" ]] ||
  fail "the completion gives $(completes tallyforge --format '') for --format"

DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y tallyforge >"$scratch/remove" 2>&1 ||
  fail "apt-get remove --purge tallyforge failed: $(cat "$scratch/remove")"
removed=1
find /usr | sort >"$scratch/after"
# What the removal left: the package's own files, and anything new that no package owns (what
# apt installed besides, for the package's dependencies, stays with its own package).
left=$(comm -12 "$scratch/owned" "$scratch/after" | while read -r path; do [[ -d $path ]] || echo "$path"; done)
while read -r path; do
  dpkg -S "$path" >/dev/null 2>&1 || left+=$'\n'"$path"
done < <(comm -13 "$scratch/before" "$scratch/after")
left=$(sed '/^$/d' <<<"$left")
[[ -z $left ]] || fail "removing the package left under /usr: $left"
echo "The package installs with apt, runs, and removes without a trace."
