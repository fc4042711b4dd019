#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when the window's sources hold a text that the translation does not translate, or the
# translation holds one that the sources no longer have, and names them:
#   tests/app/translations_test.sh LUPDATE SOURCE_FOLDER TS_FILE
# lupdate brings a copy of TS_FILE up to the sources; the copy has to come out unchanged.
set -euo pipefail
lupdate=$1
sources=$2
ts=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
copy=$scratch/$(basename "$ts")
cp "$ts" "$copy"
# The sources include their headers by the path from the folder above them ("app/pages.h").
"$lupdate" -silent -locations none -I "$(dirname "$sources")" "$sources"/*.cpp "$sources"/*.h -ts "$copy"
cmp -s "$ts" "$copy" && exit 0

python3 - "$copy" "$(basename "$ts")" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree

kinds = {"unfinished": "has no translation", "vanished": "is no longer in the sources",
         "obsolete": "is no longer in the sources"}
for context in tree.parse(sys.argv[1]).getroot().iter("context"):
    for message in context.iter("message"):
        kind = message.find("translation").get("type")
        if kind in kinds:
            print(f"{sys.argv[2]}: {context.findtext('name')}: {message.findtext('source')!r} {kinds[kind]}")
PYTHON
echo "translations_test.sh: $ts is not up to the sources: build the target update_translations" \
  "and translate what it adds (see README)" >&2
diff -u "$ts" "$copy" >&2 || true
exit 1
