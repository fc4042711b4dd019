#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-charts-dev qt6-svg-dev libgl1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimpleini-dev libicu-dev zlib1g-dev
  # The tests read the workbooks back with independent readers.
  python3-xlrd python3-openpyxl
  # The fuzz targets: clang with libFuzzer and the sanitizers' run-time.
  clang-14 libclang-rt-14-dev
  # scripts/scale.sh measures peak memory with /usr/bin/time.
  time
  xvfb xauth
  # The tests run the program in a German locale, whose decimal comma must not reach the files.
  locales-all
  # The results page is tested in Chromium, driven from Node by puppeteer-core (from npm).
  chromium nodejs npm
)

missing=()
for package in "${packages[@]}"; do
  # A Node.js package that bundles npm (and conflicts with Debian's) provides it too.
  if [[ $package == npm ]] && command -v npm >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi
