#!/usr/bin/env python3
"""Times the commands that write the weaver's sheet and the cutting list,
whole processes with no window, and takes their peak memory (GNU time):

- --sheet of the example design and of the dense one (6247 strips of 60
  segments);
- --cutting-list of the same two and of a large design: 400 segments in
  some 9,000 strips, a table of 3.6 million rows.

Each command runs in turn with the others, after warm-up rounds; the figures
are medians. Given another vortell, it runs side by side with this one. The
example's cutting list is also given against the C yardstick on the same
design (bench/yardstick.c), and every command's count of the shared
libraries it opens (strace, where it is installed).

    python3 bench/sheet_commands.py [build dir] [runs] [another vortell]
"""
import os
import re
import shutil
import statistics
import subprocess
import sys

import measure


def large_design():
    """30 by 1350 inches, 10 picks per inch, strips of 45 inches that do
    not grow: 9,000 strips of 400 segments of a quarter percent each."""
    sizes = [".25"] * 400
    colors = [str(k % 16) for k in range(400)]
    return measure.design_text(30, 1350, 10, 1, 1.5, sizes, colors, "0")


def libraries_opened(command, cwd, env):
    """The shared libraries a run opens, as strace sees them; None without
    strace."""
    if shutil.which("strace") is None:
        return None
    trace = os.path.join(cwd, "libraries.trace")
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat", "-o", trace, *command], cwd=cwd,
                   env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(trace, encoding="utf-8", errors="replace") as f:
        names = {os.path.basename(m.group(1)) for m in
                 re.finditer(r'"([^"]+\.so[.0-9]*)".* = \d+$', f.read(), re.MULTILINE)}
    os.remove(trace)
    return len(names)


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                                else os.path.join(measure.ROOT, "build", "bench"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    measure.build(build_dir, "vortell", "vortell_pdf_module", "yardstick")
    programs = {"this": os.path.join(build_dir, "src", "vortell")}
    if len(sys.argv) > 3:
        programs["other"] = os.path.abspath(sys.argv[3])
    env = measure.default_environment()
    env.pop("DISPLAY", None)
    folders = {
        "example": measure.work_directory(measure.example_design()),
        "dense": measure.work_directory(measure.dense_design()),
        "large": measure.work_directory(large_design()),
    }
    commands = [("example", "--sheet"), ("dense", "--sheet"), ("example", "--cutting-list"),
                ("dense", "--cutting-list"), ("large", "--cutting-list")]
    cases = {}
    for design, option in commands:
        for who, program in programs.items():
            out = os.path.join(folders[design], f"out-{who}")
            cases[f"{who:5} {option:14} {design}"] = ([program, option, out], folders[design],
                                                       env, b"")
    yardstick = "C yardstick on the example"
    cases[yardstick] = ([os.path.join(build_dir, "bench", "yardstick")], folders["example"], env,
                        b"")
    try:
        # The large table takes seconds a run: fewer rounds of it.
        quick = {k: v for k, v in cases.items() if "large" not in k}
        slow = {k: v for k, v in cases.items() if "large" in k}
        results = measure.side_by_side(quick, runs)
        results.update(measure.side_by_side(slow, max(3, runs // 4), warmup=1))
        base = statistics.median(s[0] for s in results[yardstick][0])
        for name, (samples, kb) in results.items():
            walls = [s[0] for s in samples]
            median = statistics.median(walls)
            against = f"  ({median / base:4.2f}x the yardstick)" if "example" in name else ""
            count = libraries_opened(*cases[name][:3]) if name != yardstick else None
            opened = f"  {count} libraries" if count is not None else ""
            print(f"  {name:40} median {median * 1000:9.1f} ms  "
                  f"p90 {measure.percentile(walls, 90) * 1000:9.1f} ms  "
                  f"cpu {statistics.median(s[1] for s in samples) * 1000:9.1f} ms  "
                  f"peak {kb / 1024:7.1f} MB{against}{opened}")
    finally:
        measure.cleanup(*folders.values())


if __name__ == "__main__":
    main()
