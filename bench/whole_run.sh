#!/usr/bin/env bash
# Times a whole headless run of the example design (start, ENTER on every
# screen, the plan, no save, no other run) against a minimal program that
# starts and stops SDL's dummy video driver. Needs hyperfine.
#   bench/whole_run.sh <build dir configured with -DVORTELL_BENCH=ON>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
cmake --build "$build" --target vortell sdl_minimal -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/vortell.txt" "$work/"
printf '\r\r\r\r\r\r\r\r\r1\r1\r' >"$work/answers"
cd "$work"
export SDL_VIDEODRIVER=dummy
# With no sound device, as the headless run command and the minimal program
# have it, and with SDL's dummy sound driver, whose closing waits for three
# buffers of silence.
hyperfine --warmup 3 --runs 40 \
  "SDL_AUDIODRIVER=dummy '$build/src/vortell' < answers > /dev/null" \
  "SDL_AUDIODRIVER=none '$build/src/vortell' < answers > /dev/null" \
  "'$build/bench/sdl_minimal' < /dev/null > /dev/null"
