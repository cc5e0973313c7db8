#!/usr/bin/env bash
# Builds Vortell and runs it on the example design. The example is copied to
# build/example/ first, so saving there leaves examples/vortell.txt as it is.
# Without a display the plan is made headless and saved as pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" run

build="$root/build/release"
# The program loads its modules only when nobody else may write them.
umask 022
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORTELL_TESTS=OFF >/dev/null
# Everything an install copies (the icons too), so that "cmake --install"
# can follow.
cmake --build "$build" -j"$(nproc)" >/dev/null

work="$root/build/example"
mkdir -p "$work"
cp "$root/examples/vortell.txt" "$work/vortell.txt"
cd "$work"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$build/src/vortell"
fi

pictures="$work/pictures"
echo "No display found: running the example headless and saving each screen as a picture."
rm -rf "$pictures"
mkdir -p "$pictures"
# ENTER on every editing screen, no save, no other run. No sound device:
# there is nobody at a machine without a display to hear the bell.
keys=$'\r\r\r\r\r\r\r\r\r1\r1\r'
status=0
printf '%s' "$keys" | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=none VORTELL_SNAPSHOTS="$pictures" \
  "$build/src/vortell" >/dev/null || status=$?
echo "Pictures written:"
ls -1 "$pictures"/*.png
exit "$status"
