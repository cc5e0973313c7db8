#!/usr/bin/env bash
# Remakes the README's pictures in docs/ with the program itself: the example
# design planned headless, ENTER on every screen, no save, no other run; and
# two pages of its weaver's sheet and a page of the many-segment example's,
# rendered with pdftoppm (poppler-utils). Each picture is picked by what it
# shows: the prompt snapshots by their text (read back by snapshot_text, a
# program of the test build), the sheet's pages by theirs (pdftotext).
#   make-screenshots.sh [build dir]   (default build/release, with its tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/vortell.txt" "$work/"
mkdir "$work/pictures"
(cd "$work" && printf '\r\r\r\r\r\r\r\r\r1\r1\r' |
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORTELL_SNAPSHOTS="$work/pictures" \
    "$build/src/vortell" >/dev/null)

# The first snapshot whose screen shows a line matching the pattern.
snapshot_showing() {  # snapshot_showing <pattern>
  local file
  for file in "$work"/pictures/*.png; do
    if "$build/tests/snapshot_text" "$file" | grep -aqE "$1"; then
      echo "$file"
      return
    fi
  done
  echo "make-screenshots: no snapshot shows /$1/" >&2
  exit 1
}
# The first page of a PDF whose text has a line matching the pattern.
page_showing() {  # page_showing <pdf> <pattern>
  local pages page
  pages=$(pdfinfo "$1" | sed -n 's/^Pages: *//p')
  for ((page = 1; page <= pages; ++page)); do
    # grep reads it all: with -q it would end the pipe early, and pipefail
    # would take pdftotext's broken pipe for no match.
    if pdftotext -f "$page" -l "$page" -layout "$1" - | grep -E "$2" >/dev/null; then
      echo "$page"
      return
    fi
  done
  echo "make-screenshots: no page of $1 shows /$2/" >&2
  exit 1
}
render_page() {  # render_page <pdf> <pattern> <picture without .png>
  local page
  page=$(page_showing "$1" "$2")
  pdftoppm -r 60 -png -f "$page" -l "$page" -singlefile "$1" "$3"
}

colors=$(snapshot_showing '\|    Colors for the .* segments are now:')
plan=$(snapshot_showing '\|    Another run\?')
cp "$colors" "$root/docs/editing-colors.png"
cp "$plan" "$root/docs/plan.png"
# The sheets in folders named as the examples', which their pages' heads
# give with the design file's name.
mkdir "$work/examples" "$work/many-segments"
cp "$root/examples/vortell.txt" "$work/examples/"
(cd "$work/examples" && "$build/src/vortell" --sheet sheet.pdf)
render_page "$work/examples/sheet.pdf" "^Weaver's sheet" "$root/docs/sheet-first-page"
render_page "$work/examples/sheet.pdf" "^Cutting list" "$root/docs/sheet-cutting-list"
cp "$root/examples/many-segments/vortell.txt" "$work/many-segments/"
(cd "$work/many-segments" && "$build/src/vortell" --sheet sheet.pdf)
render_page "$work/many-segments/sheet.pdf" "^ *Strip 1 " "$root/docs/sheet-many-segments"
echo "docs/editing-colors.png, docs/plan.png and the three sheet pages remade."
