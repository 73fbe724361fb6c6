#!/usr/bin/env python3
"""Speed of the Python package: the cost of the Python call around one run, and a Monte Carlo of
2000 runs of a 20-block loop on one and on two local worker processes.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_study.py [--runs 2000] [--steps 1000]

Prints the figures; nothing is pass or fail.
"""

import argparse
import os
import statistics
import struct
import sys
import tempfile
import time


def real48(value):
    """The 6-byte real of a value (exact for the few values used here)."""
    if value == 0:
        return bytes(6)
    sign = 0x80 if value < 0 else 0
    value = abs(value)
    exponent = 0
    while value >= 2:
        value /= 2
        exponent += 1
    while value < 1:
        value *= 2
        exponent -= 1
    fraction = round((value - 1) * 2**39)
    data = fraction.to_bytes(5, "little")
    return bytes([exponent + 129]) + data[:4] + bytes([data[4] | sign])


def loop_scheme(path, links=17, gain=1.0, lag=0.05):
    """A unit step into a subtracting junction, `links` first-order lags in a row and a
    recorder, the last lag's output fed back to the junction: links + 3 blocks."""
    cells = [(1, 1, 33), (4, 2, 1), (5, 2, 18), (5, 3, 3), (5, 4, 6), (5, 5, 8), (6, 2, 1)]
    last = 7 + 4 * (links - 1)
    for i in range(links):
        c = 7 + 4 * i
        cells.append((c, 1, 22))
        if i + 1 < links:
            cells.append((c + 3, 2, 1))
    cells += [(last + 3, 2, 13), (last + 3, 3, 6), (last + 3, 4, 6), (last + 3, 5, 7),
              (last + 4, 2, 1), (last + 5, 1, 62)]
    cells += [(c, 5, 5) for c in range(6, last + 3)]
    cells.sort()
    data = b"".join(bytes(c) for c in cells) + b"\0" + real48(1.0)
    for _ in range(links):
        data += real48(gain) + real48(lag) + real48(0.0)
    data += b"\0*"
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=2000)
    parser.add_argument("--steps", type=int, default=1000, help="steps of each Monte Carlo run")
    args = parser.parse_args()
    import veltan

    folder = tempfile.mkdtemp(prefix="veltan-bench-")
    path = os.path.join(folder, "loop20.shm")
    loop_scheme(path)
    scheme = veltan.open(path)
    print(f"scheme: {len(scheme)} blocks in one loop")

    # The Python call around one run of 1e4 steps: the call's wall time against the run's own.
    scheme.simulate(step=0.001, time=10)  # warm
    # The Python side is the call's time beyond the engine call (conversions to numpy, the Run
    # object); the engine call's time beyond the run is its preparation (the run dialog, the
    # storage) and the copies of the recorded points.
    python, engine, calls, own = [], [], [], []
    for _ in range(31):
        started = time.perf_counter()
        run = scheme.simulate(step=0.001, time=10)
        call = time.perf_counter() - started
        calls.append(call)
        own.append(run.seconds)
        python.append((call - run.engine_seconds) / run.seconds)
        engine.append((run.engine_seconds - run.seconds) / run.seconds)
    assert run.finished and run.steps == 10000
    print(f"one run of 1e4 steps: call {statistics.median(calls) * 1e3:.2f} ms, "
          f"the run itself {statistics.median(own) * 1e3:.2f} ms; around it: Python "
          f"{statistics.median(python) * 100:.1f} %, preparation and copies "
          f"{statistics.median(engine) * 100:.1f} % of the run")

    tolerances = {(3 + i, "K"): ("normal", 0.05) for i in range(0, 17, 4)}
    tolerances[(4, "T")] = ("uniform", 0.1)
    times = {}
    frames = {}
    for workers in (1, 2):
        started = time.perf_counter()
        frames[workers] = veltan.monte_carlo(
            path, tolerances, runs=args.runs, seed=1, measure=["final", "max", "stable"],
            step=10.0 / args.steps, time=10, workers=workers, progress=False)
        times[workers] = time.perf_counter() - started
        print(f"Monte Carlo of {args.runs} runs ({args.steps} steps, 20 blocks) on {workers} "
              f"worker{'s' if workers > 1 else ''}: {times[workers]:.2f} s "
              f"({args.runs / times[workers]:.0f} runs/s), "
              f"unstable share {frames[workers].attrs['unstable_share']:.3f}")
    same = frames[1].equals(frames[2])
    print(f"efficiency on 2 workers: {times[1] / (2 * times[2]):.2f} (same table: {same})")


if __name__ == "__main__":
    sys.exit(main())
