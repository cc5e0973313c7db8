#!/usr/bin/env bash
# Remakes the README's pictures in docs/ with the program itself: the example
# design planned headless, ENTER on every screen, no save, no other run.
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
echo "docs/editing-colors.png and docs/plan.png remade."
