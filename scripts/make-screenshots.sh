#!/usr/bin/env bash
# Remakes the README's pictures in docs/ with the program itself: the example
# design planned headless, ENTER on every screen, no save, no other run; and
# two pages of its weaver's sheet and a page of the many-segment example's,
# rendered with pdftoppm (poppler-utils).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/vortell.txt" "$work/"
mkdir "$work/pictures"
(cd "$work" && printf '\r\r\r\r\r\r\r\r\r1\r1\r' |
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORTELL_SNAPSHOTS="$work/pictures" \
    "$build/src/vortell" >/dev/null)
cp "$work/pictures/008.png" "$root/docs/editing-colors.png"
cp "$work/pictures/011.png" "$root/docs/plan.png"
(cd "$work" && "$build/src/vortell" --sheet sheet.pdf)
pdftoppm -r 60 -png -f 1 -l 1 -singlefile "$work/sheet.pdf" "$root/docs/sheet-first-page"
pdftoppm -r 60 -png -f 2 -l 2 -singlefile "$work/sheet.pdf" "$root/docs/sheet-cutting-list"
mkdir "$work/many"
cp "$root/examples/many-segments/vortell.txt" "$work/many/"
(cd "$work/many" && "$build/src/vortell" --sheet sheet.pdf)
pdftoppm -r 60 -png -f 3 -l 3 -singlefile "$work/many/sheet.pdf" "$root/docs/sheet-many-segments"
echo "docs/editing-colors.png, docs/plan.png and the three sheet pages remade."
