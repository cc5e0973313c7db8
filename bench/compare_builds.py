"""Runs the Google Benchmark programs of two builds side by side, each
benchmark in pairs (one run of each build, in turn), and prints each
benchmark's median time in both and the median of the pairs' ratios (after
over before: a pair's two runs see the same load of the machine), and each
program's own ratios (a picture against its memset, a filled box against a
memset of the same area) in both.

    python3 bench/compare_builds.py BEFORE_BUILD AFTER_BUILD [PROGRAM...] [--pairs N] [--cpu C]

The builds are Release builds made with -DVORTELL_BENCH=ON; PROGRAM names
benchmark programs of bench/ (weft_picture_bench and the others), all of
them by default. --cpu runs every benchmark on that one processor (taskset),
which on a shared machine steadies the figures much more than it slows
them."""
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
    **{f"BM_FilledBox/{n}": f"BM_MemsetSameArea/{n}" for n in (1, 8, 64, 256, 460)},
}


def names(build, program):
    path = os.path.join(build, "bench", program)
    out = subprocess.run([path, "--benchmark_list_tests"], check=True, capture_output=True,
                         text=True).stdout
    return out.split()


def run_once(build, program, name, cpu):
    path = os.path.join(build, "bench", program)
    pinned = ["taskset", "-c", str(cpu)] if cpu is not None else []
    out = subprocess.run([*pinned, path, "--benchmark_format=json", f"--benchmark_filter=^{name}$"],
                         check=True, capture_output=True, text=True).stdout
    runs = [b["real_time"] for b in json.loads(out)["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"]
    return runs[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("programs", nargs="*", default=PROGRAMS)
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--cpu", type=int)
    args = parser.parse_args()
    for program in args.programs:
        print(f"{program} ({args.pairs} pairs; medians of real time, and of the pairs' ratios)")
        medians = {"before": {}, "after": {}}
        for name in names(args.before, program):
            times = {"before": [], "after": []}
            for _ in range(args.pairs):
                for side, build in (("before", args.before), ("after", args.after)):
                    times[side].append(run_once(build, program, name, args.cpu))
            ratio = statistics.median(a / b for a, b in zip(times["after"], times["before"]))
            for side in medians:
                medians[side][name] = statistics.median(times[side])
            print(f"  {name:40} {medians['before'][name]:12.4g} {medians['after'][name]:12.4g}"
                  f"  after/before {ratio:.3f}", flush=True)
        for name, yardstick in YARDSTICKS.items():
            if all(n in medians[side] for side in medians for n in (name, yardstick)):
                ratio = [medians[side][name] / medians[side][yardstick] for side in medians]
                print(f"  {name + ' / ' + yardstick:40} {ratio[0]:12.4g} {ratio[1]:12.4g}"
                      f"  after/before {ratio[1] / ratio[0]:.3f}")


if __name__ == "__main__":
    main()
