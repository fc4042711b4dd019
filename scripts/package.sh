#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package in build-package (Release, installed under /usr) with CPack:
#   scripts/package.sh [--check]
# --check then has lintian check it, failing on any error or warning, unpacks it into a scratch
# root and runs the program there (tests/install/check.sh), and, as root, installs it with apt,
# runs it where it is installed and removes it again (tests/install/apt_check.sh).
#   TALLYFORGE_JOBS=N   N build jobs (default: every core)
# The package's path is the last line printed.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [[ "${1:-}" == --check ]]; then
  check=1
elif [[ $# -gt 0 ]]; then
  echo "usage: scripts/package.sh [--check]" >&2
  exit 2
fi

if ((check)); then scripts/install-deps.sh build-and-run tests; else scripts/install-deps.sh build-and-run; fi
build=build-package
jobs=${TALLYFORGE_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTALLYFORGE_BUILD_TESTS=OFF -DTALLYFORGE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/tallyforge_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/tallyforge_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends

if ((check)); then
  lintian --fail-on error,warning "$deb"
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb --extract "$deb" "$root"
  version=$(dpkg-deb --field "$deb" Version)
  tests/install/check.sh "$root/usr" "$version"
  if ((EUID == 0)); then
    tests/install/apt_check.sh "$deb" "$version"
  else
    echo "package.sh: installing the package with apt needs root: that check is left out" >&2
  fi
fi
echo "$PWD/$deb"
