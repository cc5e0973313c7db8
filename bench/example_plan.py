#!/usr/bin/env python3
"""Times one plan of the example (the strip schedule, the weft picture and the
summary, on a screen with no display) inside the program on both targets,
with the same code and the same clock (bench/example_plan_timing.cpp): the
desktop build, and the web build with the page's emscripten options run in
node. Prints both and their ratio.

    python3 bench/example_plan.py [desktop build dir] [web build dir] [plans]
"""
import os
import re
import shutil
import subprocess
import sys

from measure import ROOT, build


def web_build(build_dir):
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["emcmake", "cmake", "-S", ROOT, "-B", build_dir,
                        "-DCMAKE_BUILD_TYPE=Release", "-DVORTELL_TESTS=OFF", "-DVORTELL_BENCH=ON",
                        "-DCMAKE_CROSSCOMPILING_EMULATOR=" + shutil.which("node")],
                       check=True, stdout=subprocess.DEVNULL, env=env)
    subprocess.run(["cmake", "--build", build_dir, "-j6", "--target", "example_plan_timing"],
                   check=True, stdout=subprocess.DEVNULL, env=env)


def median_ms(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    print("  " + out.strip().splitlines()[-1])
    return float(re.search(r"median ([0-9.]+) ms", out).group(1))


def main():
    desktop_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/bench")
    web_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build/web-bench")
    plans = sys.argv[3] if len(sys.argv) > 3 else "3000"
    design = os.path.join(ROOT, "examples/vortell.txt")
    build(desktop_dir, "example_plan_timing")
    web_build(web_dir)
    print("desktop:")
    desktop = median_ms([os.path.join(desktop_dir, "bench/example_plan_timing"), design, plans])
    print("web build in node:")
    # This emscripten's loader reads the program with the file system, not
    # with the fetch that newer node offers.
    web = median_ms(["node", "--no-experimental-fetch",
                     os.path.join(web_dir, "bench/example_plan_timing.js"), design, plans])
    print(f"web / desktop: {web / desktop:.1f}")


if __name__ == "__main__":
    main()
