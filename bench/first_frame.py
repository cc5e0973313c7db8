#!/usr/bin/env python3
"""Measures, under its own Xvfb, how soon the first picture is ready in a
real window and the peak memory of a whole run in the window, side by side
with the least SDL window (bench/sdl_minimal: a surface window with
framebuffer acceleration off). This is a measurement, not a test.

The program's first picture is taken to be ready when its first prompt
snapshot (VORTELL_SNAPSHOTS) is written, just before the prompt presents it;
the least window's when it has drawn its frame and is about to present it.
Each waits for a readiness signal: an inotify event on the snapshot folder,
a line on a pipe.

    python3 bench/first_frame.py [--build DIR] [--runs N] [--screen WxH] [--other VORTELL]

The screen size decides the program's scale (the largest whole scale that
fits): 1280x1024 gives it a window of 1280 by 960, 1024x768 one of 640 by
480. The least window takes the same scale, so both windows are as large.
"""
import argparse
import ctypes
import os
import select
import statistics
import subprocess
import sys
import time

import measure

IN_CLOSE_WRITE = 0x00000008
libc = ctypes.CDLL(None, use_errno=True)


def start_xvfb(screen):
    read_end, write_end = os.pipe()
    # -noreset: the server would otherwise reset after each run, its last
    # client, and drop a connection that comes during the reset.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0",
                               screen + "x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def vortell_first_frame(command, work, env):
    snapshots = os.path.join(work, "snapshots")
    os.makedirs(snapshots, exist_ok=True)
    for name in os.listdir(snapshots):
        os.remove(os.path.join(snapshots, name))
    watch = libc.inotify_init1(os.O_CLOEXEC)
    libc.inotify_add_watch(watch, snapshots.encode(), IN_CLOSE_WRITE)
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=work, env={**env, "VORTELL_SNAPSHOTS": snapshots},
                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    os.read(watch, 4096)  # the first snapshot is complete
    ready = time.perf_counter() - start
    os.close(watch)
    process.stdin.write(measure.WHOLE_RUN_KEYS)
    process.stdin.close()
    process.wait()
    return ready


def minimal_first_frame(command, work, env):
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=work, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    select.select([process.stdout], [], [])
    process.stdout.readline()
    ready = time.perf_counter() - start
    process.wait()
    return ready


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(measure.ROOT, "build", "bench"))
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--screen", default="1280x1024")
    parser.add_argument("--other")
    args = parser.parse_args()
    runs = args.runs
    # The programs run in a folder of their own: paths must not be relative.
    args.build = os.path.abspath(args.build)
    measure.build(args.build, "vortell", "sdl_minimal")
    programs = {"vortell": [os.path.join(args.build, "src", "vortell")]}
    if args.other:
        programs["the other vortell"] = [os.path.abspath(args.other)]
    minimal = [os.path.join(args.build, "bench", "sdl_minimal")]
    server, display = start_xvfb(args.screen)
    work = measure.work_directory(measure.example_design())
    env = measure.default_environment(DISPLAY=display)
    env.pop("SDL_VIDEODRIVER", None)
    try:
        frames = {name: [] for name in [*programs, "least SDL window"]}
        for round_number in range(runs + 3):
            for name, command in programs.items():
                t = vortell_first_frame(command, work, env)
                if round_number >= 3:
                    frames[name].append(t)
            t = minimal_first_frame(minimal, work, env)
            if round_number >= 3:
                frames["least SDL window"].append(t)
        peaks = {name: max(measure.peak_kilobytes(command, work, env, measure.WHOLE_RUN_KEYS)
                           for _ in range(3)) for name, command in programs.items()}
        peaks["least SDL window"] = max(measure.peak_kilobytes(minimal, work, env)
                                        for _ in range(3))
        base = statistics.median(frames["least SDL window"])
        print(f"First picture in a window under Xvfb {args.screen}, {runs} runs each;"
              " peak memory of a whole run")
        for name, times in frames.items():
            median = statistics.median(times)
            print(f"  {name:20} first frame median {median * 1000:7.2f} ms ({median / base:4.2f}x)"
                  f"  p90 {measure.percentile(times, 90) * 1000:7.2f} ms"
                  f"  peak {peaks[name] / 1024:6.1f} MB"
                  f" ({peaks[name] / peaks['least SDL window']:4.2f}x)")
    finally:
        server.terminate()
        server.wait()
        measure.cleanup(work)


if __name__ == "__main__":
    main()
