#!/usr/bin/env bash
# Prints the whole act of the sample district station 322905 with the tool
# `tra` (both forms' first act, Ukrainian) into a scratch installation, lets
# LibreOffice lay it out as PDF (through the package the viewer shows), and
# renders its pages (all, or the first PAGES) with pdftoppm into
# build/screenshots/act-print-<page>.png. Needs a build of `tra`.
set -euo pipefail
cd "$(dirname "$0")/.."
tra="${TRA:-build/bin/tra}"
pages="${1:-all}"
out="$(pwd)/build/screenshots"
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for folder in Data Dic Dot Xsl Lang; do cp -r "installation/$folder" "$scratch/"; done
mkdir -p "$scratch/Tmp"
"$tra" --install "$scratch" --lang UKR --act 322905 --print all --out "$scratch/Tmp/act.xml" --pdf 322905
total="$(pdfinfo "$scratch/Tmp/act.pdf" | sed -n 's/^Pages: *//p')"
[ "$pages" = all ] && pages="$total"
rm -f "$out"/act-print-*.png
pdftoppm -r 60 -png -f 1 -l "$pages" "$scratch/Tmp/act.pdf" "$out/act-print"
echo "Pages: $total; pages 1-$pages in $out/act-print-*.png"
