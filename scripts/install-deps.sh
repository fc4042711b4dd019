#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages of the groups named, when any is missing:
#   scripts/install-deps.sh [GROUP...]     (default: build-and-run tests fuzzing)
# Each group is a list in scripts/packages/GROUP.txt, one package a line; '#' starts a comment.
#   build-and-run  building and running the program, and its Debian package
#   tests          the test suites, the checks and the measurements
#   fuzzing        the fuzz targets
set -euo pipefail
lists=$(cd "$(dirname "$0")" && pwd)/packages

groups=("$@")
if ((${#groups[@]} == 0)); then groups=(build-and-run tests fuzzing); fi

packages=()
for group in "${groups[@]}"; do
  if [[ ! -f $lists/$group.txt ]]; then
    echo "install-deps.sh: no package group '$group' in $lists" >&2
    exit 2
  fi
  mapfile -t -O "${#packages[@]}" packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$lists/$group.txt")
done

missing=()
for package in "${packages[@]}"; do
  # A Node.js package that bundles npm (and conflicts with Debian's) provides it too.
  if [[ $package == npm ]] && command -v npm >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
if ((${#missing[@]} > 0)); then
  echo "Installing the missing Debian packages: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# The tests run the program in a German locale; only that one is generated.
if [[ " ${groups[*]} " == *" tests "* ]] && ! locale -a | grep -qx 'de_DE\.utf8'; then
  echo "Generating the locale de_DE.UTF-8"
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi
