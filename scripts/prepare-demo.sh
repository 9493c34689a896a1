#!/usr/bin/env bash
# prepare-demo.sh FOLDER: puts the built programs into FOLDER and, when FOLDER has no
# catalogue yet, the demo catalogue and its works as the build made them (build/demo-data/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
mkdir -p "$folder"
for program in "$root"/build/program/*; do
    [ -f "$program" ] && [ -x "$program" ] && cp -f "$program" "$folder/"
done
[ -e "$folder/BAZA.mdb" ] && exit 0
# A work already in the folder stays; the catalogue comes last, so a folder holds it only
# once its works are there.
for work in "$root"/build/demo-data/*.txt; do
    [ -e "$folder/$(basename "$work")" ] || cp "$work" "$folder/"
done
cp "$root/build/demo-data/BAZA.mdb" "$folder/BAZA.mdb"
