#!/usr/bin/env python3
"""Times whole headless runs (SDL's dummy video driver, the user's default
sound environment) side by side with their yardsticks, as ratios:

- the example design (ENTER on every screen, no save, no other run) against
  a bare SDL start (init, window, one present, quit: bench/sdl_minimal);
- the dense design against bench/yardstick, a plain C program that computes
  the same schedule and fills the same framebuffer with no window.

    python3 bench/whole_run.py [build dir] [runs] [another vortell to compare]
"""
import os
import sys

import measure


def main():
    # The programs run in folders of their own: paths must not be relative.
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                                else os.path.join(measure.ROOT, "build", "bench"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    measure.build(build_dir, "vortell", "sdl_minimal", "yardstick")
    vortell = [os.path.join(build_dir, "src", "vortell")]
    minimal = [os.path.join(build_dir, "bench", "sdl_minimal")]
    yardstick = [os.path.join(build_dir, "bench", "yardstick")]
    other = [os.path.abspath(sys.argv[3])] if len(sys.argv) > 3 else None
    env = measure.default_environment(SDL_VIDEODRIVER="dummy")
    example = measure.work_directory(measure.example_design())
    dense = measure.work_directory(measure.dense_design())
    try:
        for title, work, base_name, base in (("Example", example, "bare SDL start", minimal),
                                             ("Dense design", dense, "C yardstick", yardstick)):
            cases = {"vortell": (vortell, work, env, measure.WHOLE_RUN_KEYS)}
            if other:
                cases["the other vortell"] = (other, work, env, measure.WHOLE_RUN_KEYS)
            cases[base_name] = (base, work, env, b"")
            print(f"{title}, {runs} runs each")
            measure.report(measure.side_by_side(cases, runs), base_name)
    finally:
        measure.cleanup(example, dense)


if __name__ == "__main__":
    main()
