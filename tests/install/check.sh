#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks an installed Tallyforge where it lies, not where it was built for:
#   tests/install/check.sh PREFIX VERSION            under PREFIX (an unpacked package's usr, say)
#   tests/install/check.sh --install BUILD VERSION   BUILD installed into a scratch prefix, then moved
# The desktop entry and the metainfo validate, every icon has its size, the German translation
# is there, the manual page names
# every option of --help and has its sections, the bash completion completes, --version says
# VERSION and the licence, a batch run on a copy of the installed example
# finds the user's authors file and draws a chart through the window module, and the window
# stays open on the offscreen platform.
set -euo pipefail

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "check.sh: $*" >&2
  exit 1
}

if [[ "${1:-}" == --install && $# -eq 3 ]]; then
  cmake --install "$2" --prefix "$scratch/installed" >/dev/null
  mv "$scratch/installed" "$scratch/moved"
  prefix=$scratch/moved
  version=$3
elif [[ $# -eq 2 ]]; then
  prefix=$1
  version=$2
else
  echo "usage: tests/install/check.sh PREFIX VERSION | --install BUILD VERSION" >&2
  exit 2
fi
id=org.brenvik.Tallyforge
program=$prefix/bin/tallyforge
share=$prefix/share

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$scratch/appstream" ||
  fail "the metainfo does not validate: $(cat "$scratch/appstream")"

[[ -f $share/icons/hicolor/scalable/apps/$id.svg ]] || fail "there is no scalable icon"
[[ -s $share/tallyforge/translations/tallyforge_de.qm ]] || fail "there is no German translation"
sizes=()
for png in "$share"/icons/hicolor/*x*/apps/"$id".png; do
  size=${png#"$share/icons/hicolor/"}
  size=${size%%x*}
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png is not $size x $size pixels"
  sizes+=("$size")
done
[[ " ${sizes[*]} " == *" 16 "* && " ${sizes[*]} " == *" 256 "* ]] || fail "the icon sizes are ${sizes[*]}"

LC_ALL=C MANWIDTH=120 man --warnings -l "$share/man/man1/tallyforge.1.gz" >"$scratch/manual" 2>"$scratch/man-warnings"
[[ ! -s $scratch/man-warnings ]] || fail "the manual page: $(cat "$scratch/man-warnings")"
for section in 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES 'REPORTING BUGS' COPYRIGHT 'SEE ALSO'; do
  grep -qx "$section" "$scratch/manual" || fail "the manual page has no section $section"
done
for option in $("$program" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  grep -qF -- "$option" "$scratch/manual" || fail "the manual page lacks $option"
done

completion=$share/bash-completion/completions/tallyforge
[[ $(bash -c 'source "$1"; COMP_WORDS=(tallyforge --ba); COMP_CWORD=1; _tallyforge; echo "${COMPREPLY[*]}"' \
  - "$completion") == --batch ]] || fail "the bash completion $completion does not complete --batch"

"$program" --version >"$scratch/version"
[[ $(head -n 1 "$scratch/version") == "tallyforge $version" ]] || fail "--version says $(cat "$scratch/version")"
grep -qx 'License MIT: .*' "$scratch/version" || fail "--version names no licence: $(cat "$scratch/version")"
grep -qx '  <project_license>MIT</project_license>' "$share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo names no MIT licence"

# No display, and nothing of the user's: the authors file comes from the configuration folder.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Tallyforge"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$share/tallyforge/Authors.Ini" "$XDG_CONFIG_HOME/Tallyforge/Authors.Ini"
cp -r "$share/tallyforge/examples/Move" "$scratch/Move"
# The example's own, which the result folder's place would find first.
rm "$scratch/Move/Authors.Ini"
output=$("$program" --batch "$scratch/Move" --speed-versus-size SSE2 --chart "$scratch/chart.png" 2>"$scratch/stderr") ||
  fail "the batch run failed: $(cat "$scratch/stderr")"
[[ -z $output ]] || fail "the batch run wrote on stdout: $output"
[[ $(cat "$scratch/stderr") == "tallyforge: Workbook written to $scratch/Move/MoveBenchmark13.xls" ]] ||
  fail "the batch run said: $(cat "$scratch/stderr")"
file -b "$scratch/chart.png" | grep -q '^PNG image data, 1000 x 600,' || fail "no chart: $(file -b "$scratch/chart.png")"
# The JSON document names the schema installed beside the program by the schema's $id.
schema=$share/tallyforge/tallyforge-results.schema.json
schema_id=$(grep -oE '"\$id": "[^"]+"' "$schema" | cut -d'"' -f4) || fail "no schema with an \$id at $schema"
"$program" --batch "$scratch/Move" --no-workbook --json - 2>/dev/null | grep -qF "{\"\$schema\":\"$schema_id\"," ||
  fail "the JSON document does not name $schema_id"

# The window runs its event loop until the time is up.
status=0
QT_QPA_PLATFORM=offscreen timeout 4 "$program" "$scratch/Move" 2>"$scratch/stderr" || status=$?
((status == 124)) || fail "the window did not stay open (exit $status): $(cat "$scratch/stderr")"
[[ ! -s $scratch/stderr ]] || fail "the window said: $(cat "$scratch/stderr")"
echo "The program installed in $prefix runs."
