"""What the measurement scripts share: the designs, the keys of a whole run,
building the programs, and running them side by side."""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ENTER on the nine editing screens, no save, no other run.
WHOLE_RUN_KEYS = b"\r" * 9 + b"1\r1\r"


def design_text(width, length, picks, strip_width, ratio, sizes, colors, increment):
    values = [width, length, picks, strip_width, ratio, len(sizes),
              " , ".join(sizes), " , ".join(colors), increment]
    return "".join(f"label {i}\r\n {v} \r\n" for i, v in enumerate(values, 1))


def example_design():
    with open(os.path.join(ROOT, "examples", "vortell.txt"), encoding="ascii", newline="") as f:
        return f.read()


def dense_design():
    """40 by 600 inches, 40 picks per inch, 60 segments: some 400,000 boxes."""
    sizes = ["2" if k % 3 == 0 else "1.5" for k in range(1, 61)]
    colors = [str(k % 15 + 1) for k in range(1, 61)]
    return design_text(40, 600, 40, 1, 1.5, sizes, colors, ".05")


def build(build_dir, *targets):
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                        "-DVORTELL_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j6", "--target", *targets], check=True,
                   stdout=subprocess.DEVNULL)


def work_directory(design):
    work = tempfile.mkdtemp(prefix="vortell-measure-")
    with open(os.path.join(work, "vortell.txt"), "w", encoding="ascii", newline="") as f:
        f.write(design)
    return work


def default_environment(**extra):
    """The user's environment as the goals take it: no sound driver named."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("SDL_AUDIODRIVER", "VORTELL_SNAPSHOTS")}
    env.update(extra)
    return env


def peak_kilobytes(command, cwd, env, keys=b""):
    """Peak resident kilobytes of one run, as GNU time reports it (the rusage
    of a child of this script would count the script's own memory)."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], cwd=cwd, env=env,
                            input=keys, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            check=True)
    return int(result.stderr.decode().strip().splitlines()[-1])


def run_once(command, cwd, env, keys=b""):
    """Wall seconds and CPU seconds of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process.stdin.write(keys)
    process.stdin.close()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} ended with {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def side_by_side(cases, runs, warmup=3):
    """cases: name -> (command, cwd, env, keys). Runs them in turn, runs times
    each after warmup rounds, and returns name -> (list of (wall, cpu), peak
    kilobytes)."""
    samples = {name: [] for name in cases}
    for round_number in range(warmup + runs):
        for name, (command, cwd, env, keys) in cases.items():
            sample = run_once(command, cwd, env, keys)
            if round_number >= warmup:
                samples[name].append(sample)
    return {name: (samples[name], max(peak_kilobytes(*cases[name]) for _ in range(3)))
            for name in cases}


def report(results, yardstick):
    base, base_kb = results[yardstick]
    base_median = statistics.median(s[0] for s in base)
    base_p90 = percentile([s[0] for s in base], 90)
    base_cpu = statistics.median(s[1] for s in base)
    for name, (samples, kb) in results.items():
        walls = [s[0] for s in samples]
        median = statistics.median(walls)
        p90 = percentile(walls, 90)
        cpu = statistics.median(s[1] for s in samples)
        print(f"  {name:34} median {median * 1000:7.2f} ms ({median / base_median:4.2f}x)  "
              f"p90 {p90 * 1000:7.2f} ms ({p90 / base_p90:4.2f}x)  "
              f"cpu {cpu * 1000:6.2f} ms ({cpu / base_cpu:4.2f}x)  "
              f"peak {kb / 1024:6.1f} MB ({kb / base_kb:4.2f}x)")


def cleanup(*directories):
    for d in directories:
        shutil.rmtree(d, ignore_errors=True)
