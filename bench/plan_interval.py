#!/usr/bin/env python3
"""The example's plan as the weaver meets it, ENTER on the increment screen to
the save prompt, in the web page against the desktop program, side by side.

- The page: bench/web_page.js in headless Chromium (the interval timed in
  the page, from the key to the save prompt's wait).
- The desktop: whole headless runs (SDL's dummy video driver) that end with
  Ctrl+C at the increment screen and at the save prompt, in alternated
  pairs; the interval is the median of the pairs' differences.

Rounds of both alternate; prints each side's median and their ratio.

    python3 bench/plan_interval.py [desktop build dir] [rounds] [pairs a round]
        (after scripts/build-web.sh and npm ci in tests/web)
"""
import os
import re
import statistics
import subprocess
import sys

import measure


def desktop_round(vortell, work, env, pairs):
    """The pairs' differences, in milliseconds."""
    to_increment = b"\r" * 8 + b"\x03"
    to_save = b"\r" * 9 + b"\x03"
    differences = []
    for pair in range(pairs):
        order = (to_increment, to_save) if pair % 2 == 0 else (to_save, to_increment)
        walls = {keys: measure.run_once(vortell, work, env, keys)[0] for keys in order}
        differences.append((walls[to_save] - walls[to_increment]) * 1000)
    return differences


def page_round(runs):
    out = subprocess.run(["node", os.path.join(measure.ROOT, "bench", "web_page.js"), str(runs)],
                         check=True, capture_output=True, text=True).stdout
    return float(re.search(r"save prompt\): median ([0-9.]+) ms", out).group(1))


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                                else os.path.join(measure.ROOT, "build", "bench"))
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    measure.build(build_dir, "vortell", "vortell_window_module")
    vortell = [os.path.join(build_dir, "src", "vortell")]
    env = measure.default_environment(SDL_VIDEODRIVER="dummy")
    work = measure.work_directory(measure.example_design())
    try:
        desktop_round(vortell, work, env, 3)  # warm-up
        desktop, page = [], []
        for _ in range(rounds):
            desktop += desktop_round(vortell, work, env, pairs)
            page.append(page_round(9))
    finally:
        measure.cleanup(work)
    desktop_ms = statistics.median(desktop)
    page_ms = statistics.median(page)
    print(f"{rounds} rounds: the desktop {desktop_ms:.2f} ms (median of {len(desktop)} pairs' "
          f"differences), the page {page_ms:.2f} ms (median of the rounds' medians), "
          f"ratio {page_ms / desktop_ms:.2f}")


if __name__ == "__main__":
    main()
