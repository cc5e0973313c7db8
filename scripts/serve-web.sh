#!/usr/bin/env bash
# Serves Vortell's web page on this machine (http://127.0.0.1:8437/, or the
# port given), building it first when it is missing: compressed where the
# browser takes it, with validators so that a reload fetches only what
# changed. Ends with Ctrl+C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site="$root/build/web/site"
port=${1:-8437}
if [[ ! -f "$site/index.html" ]]; then
  bash "$root/scripts/build-web.sh"
fi
echo "Vortell is at http://127.0.0.1:$port/ (the page as one file: $site/vortell.html)"
exec python3 "$root/src/web/serve-site.py" "$site" "$port"
