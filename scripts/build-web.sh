#!/usr/bin/env bash
# Builds Vortell's web page with emscripten into one folder of static files
# (build/web/site by default, or the folder given), ready for any static web
# host; vortell.html in it is the whole page in one file, to open from the
# disk.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" web
build="$root/build/web"
# Debian's emscripten runs its JavaScript tools with Debian's node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORTELL_TESTS=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
cmake --build "$build" -j"${VORTELL_JOBS:-$(nproc)}" --target site
site="$build/site"
if [[ $# -gt 0 ]]; then
  mkdir -p "$1"
  cp -r "$site"/. "$1"/
  site=$(cd "$1" && pwd)
fi
echo "The web page is in $site (as one file: $site/vortell.html)"
