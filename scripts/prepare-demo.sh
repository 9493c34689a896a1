#!/usr/bin/env bash
# prepare-demo.sh FOLDER: puts the built programs into FOLDER and, when FOLDER has no
# catalogue yet, the demo catalogue and its works (Windows-1251 text files).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
mkdir -p "$folder"
for program in "$root"/build/program/*; do
    [ -f "$program" ] && [ -x "$program" ] && cp -f "$program" "$folder/"
done
[ -e "$folder/BAZA.mdb" ] && exit 0
while IFS=$'\t' read -r title author state; do
    work="$folder/$title.txt"
    [ -e "$work" ] || iconv -f UTF-8 -t CP1251 "$root/demo/works/$title.txt" > "$work"
done < "$root/demo/catalogue.tsv"
"$root/build/velarion-make-catalogue" "$folder/BAZA.mdb" "$root/demo/catalogue.tsv"
