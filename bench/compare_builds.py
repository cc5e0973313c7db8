"""Runs the Google Benchmark programs of two builds side by side, in pairs
(one of each, in turn), and prints each benchmark's median time in both and
the ratio of the two medians, and each program's own ratios (a picture
against its memset) in both.

    python3 bench/compare_builds.py BEFORE_BUILD AFTER_BUILD [PROGRAM...] [--pairs N]

The builds are Release builds made with -DVORTELL_BENCH=ON; PROGRAM names
benchmark programs of bench/ (weft_picture_bench and the others), all of
them by default."""
import argparse
import json
import os
import statistics
import subprocess

PROGRAMS = ["weft_picture_bench", "number_text_bench", "graphics_bench", "platform_bench",
            "weavers_sheet_bench"]

# Each program's own yardsticks: a benchmark and what it is measured against.
YARDSTICKS = {
    "BM_ExamplePicture": "BM_ExampleMemset",
    "BM_LargePicture": "BM_LargeMemset",
}


def run_once(build, program):
    path = os.path.join(build, "bench", program)
    out = subprocess.run([path, "--benchmark_format=json"], check=True, capture_output=True,
                         text=True).stdout
    return {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("programs", nargs="*", default=PROGRAMS)
    parser.add_argument("--pairs", type=int, default=5)
    args = parser.parse_args()
    for program in args.programs:
        times = {"before": {}, "after": {}}
        for _ in range(args.pairs):
            for side, build in (("before", args.before), ("after", args.after)):
                for name, value in run_once(build, program).items():
                    times[side].setdefault(name, []).append(value)
        print(f"{program} ({args.pairs} pairs, median real time)")
        medians = {side: {name: statistics.median(values) for name, values in runs.items()}
                   for side, runs in times.items()}
        for name, before in medians["before"].items():
            after = medians["after"].get(name)
            if after is not None:
                print(f"  {name:40} {before:12.4g} {after:12.4g}  after/before {after / before:.3f}")
        for name, yardstick in YARDSTICKS.items():
            if all(n in medians[side] for side in medians for n in (name, yardstick)):
                ratio = [medians[side][name] / medians[side][yardstick] for side in medians]
                print(f"  {name}/{yardstick:28} {ratio[0]:12.4g} {ratio[1]:12.4g}"
                      f"  after/before {ratio[1] / ratio[0]:.3f}")


if __name__ == "__main__":
    main()
