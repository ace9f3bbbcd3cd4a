#!/usr/bin/env bash
# Writes every kind of Shoecalc's printable documents for track 2 of the
# sample station 322905 with the norms tool (the sample of item 3.10, the
# profile drawing, the initial data, the classical and the graphical
# report), converts each to PDF through LibreOffice as the workstation does
# (through the package the viewer shows) and renders every page with
# pdftoppm into build/screenshots/document-<kind>-<page>.png. With a
# folder as argument it uses that installation instead of laying out the
# demo one.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
demo="$(demo_folder "${1:-}")"
out="$(pwd)/build/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

norms="$demo/norms"
# Track 2: marks 1 to 6 are the whole stretch; the wagon of code 3 shows the
# footnote of the initial data, the locomotive the header's remark.
run=(--install "$demo" --station 322905 --track 2 --from 1 --to 6 --wagon 3 --loco 1 --profile 2 --formula 1)
"$norms" --install "$demo" --station 322905 --sample --track 2 --out "$work/sample.xml" --pdf
"$norms" "${run[@]}" --method classical --report profile --out "$work/profile.xml" --pdf >/dev/null
"$norms" "${run[@]}" --method classical --report raw --out "$work/raw.xml" --pdf >/dev/null
"$norms" "${run[@]}" --method classical --report classical --out "$work/classical.xml" --pdf >/dev/null
"$norms" "${run[@]}" --method graphical --report graphical --out "$work/graphical.xml" --pdf >/dev/null

# Every page of each kind, so that a page a document runs over to is seen too.
rm -f "$out"/document-*.png
for kind in sample profile raw classical graphical; do
  pdftoppm -r 80 -png "$work/$kind.pdf" "$out/document-$kind"
done
ls -1 "$out"/document-*.png
