#!/usr/bin/env python3
"""Makes the README's pictures of the Python package (docs/images/*.png).

    PYTHONPATH=build/python /usr/bin/python3 python/scripts/make_images.py
"""

import pathlib

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import veltan  # noqa: E402
from veltan import analysis  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "docs" / "images"


def save(ax, name):
    fig = ax.figure
    fig.set_size_inches(7, 4.5)
    fig.tight_layout()
    fig.savefig(OUT / name, dpi=80)
    plt.close(fig)
    print(OUT / name)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    examples = ROOT / "data" / "examples"
    # A run of the relay loop, and the Bode diagram of an open loop with its margins.
    run = veltan.open(examples / "relay-loop.shm").simulate(step=0.01, time=30)
    save(run.plot(), "python-run.png")
    save(veltan.tf([2], [1, 3, 2, 0]).plot(), "python-bode.png")
    # The D-decomposition map over the integrator's gain and the first lag's time constant.
    scheme = veltan.open(examples / "optimize-loop.shm")
    save(analysis.d_decomposition(scheme, x=(3, "k", 0, 6, 60), y=(6, "T", 0.1, 3, 40),
                                  entry=1).plot(), "python-d-decomposition.png")


if __name__ == "__main__":
    main()
