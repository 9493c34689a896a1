#!/usr/bin/env bash
# make-demo-data.sh MAKE_CATALOGUE DEMO_SOURCE OUT: makes the demo program folder's data in OUT:
# the catalogue BAZA.mdb from DEMO_SOURCE/catalogue.tsv and each listed work converted to
# Windows-1251, the encoding the works of a program folder are kept in.
set -euo pipefail
maker=$1
source=$2
out=$3
# Made aside and moved in whole, so an interrupted build never leaves half a demo behind.
staging="$out.new"
rm -rf "$staging"
mkdir -p "$staging"
while IFS=$'\t' read -r title author state || [ -n "$title" ]; do
    [ -n "$title" ] || continue
    iconv -f UTF-8 -t CP1251 "$source/works/$title.txt" > "$staging/$title.txt"
done < "$source/catalogue.tsv"
"$maker" "$staging/BAZA.mdb" "$source/catalogue.tsv"
rm -rf "$out"
mv "$staging" "$out"
