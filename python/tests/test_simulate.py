"""Runs from Python hold exactly the points veltan-cli simulate --csv writes, end as the run
ends, and read step characteristics as simulate --step-info does."""

import csv
import math
import threading
import _thread

import numpy as np
import pytest

import veltan
from conftest import example, lines


def csv_curves(path):
    curves = {}
    with open(path) as f:
        for row in csv.DictReader(f):
            key = (int(row["block"]), int(row["curve"]))
            curves.setdefault(key, ([], []))
            curves[key][0].append(float(row["x"]))
            curves[key][1].append(float(row["y"]))
    return curves


CASES = [
    ("closed-loop.shm", dict(step=0.01, time=10)),
    ("closed-loop.shm", dict(time=20, variable=True, eps=0.001)),
    ("relay-loop.shm", dict(step=0.001, time=30)),
    ("saturation-loop.shm", dict(step=0.005, time=40)),
]


def cli_options(settings):
    args = []
    for key, value in settings.items():
        if key == "variable":
            args.append("--variable")
        else:
            args += [f"--{key}", repr(value)]
    return args


@pytest.mark.parametrize("name,settings", CASES)
def test_run_points_are_those_of_the_csv(cli, tmp_path, name, settings):
    out = tmp_path / "run.csv"
    status, transcript = cli("simulate", example(name), *cli_options(settings), "--csv", out,
                             "--step-info")
    assert status == 0
    run = veltan.open(example(name)).simulate(**settings)
    assert run.end == "finished" and run.finished and run.message == ""
    expected = csv_curves(out)
    assert set(run.curves) == set(expected)
    for key, (x, y) in expected.items():
        assert run.x[key].tolist() == x
        assert run.curves[key].tolist() == y
    # Step characteristics, line by line.
    for line in lines(transcript, "stepinfo:"):
        block, curve, fields = line.split(" ", 2)
        assert run.step_info(int(block), int(curve)).fields == fields


def test_an_unstable_run_ends_unstable_with_its_points(cli, tmp_path):
    scheme = veltan.open(example("closed-loop.shm"))
    scheme[3]["K"] = -3  # 0.5s + 1 + K has its root in the right half-plane
    run = scheme.simulate(step=0.01, time=500)
    assert run.end == "unstable"
    assert run.message
    assert 0 < run.t.size < 5000
    saved = tmp_path / "unstable.shm"
    scheme.save(saved)
    out = tmp_path / "u.csv"
    status, transcript = cli("simulate", saved, "--step", "0.01", "--time", "500", "--csv", out)
    assert status == 1
    key = next(iter(run.curves))
    assert run.curves[key].tolist() == csv_curves(out)[key][1]


def test_step_info_band_and_errors():
    run = veltan.open(example("closed-loop.shm")).simulate(step=0.01, time=10)
    key = next(k for k, c in run.codes.items() if c == 62)
    narrow = run.step_info(*key, band=0.001)
    wide = run.step_info(*key, band=0.2)
    assert (wide.settling or 0) <= (narrow.settling or math.inf)
    with pytest.raises(veltan.Error):
        run.step_info(*key, band=0)
    with pytest.raises(KeyError):
        run.step_info(99, 1)


@pytest.mark.parametrize("settings", [dict(step=-1), dict(step=0), dict(time=float("nan")),
                                      dict(step=1e-9, time=1e9)])
def test_runs_the_dialog_refuses_raise(settings):
    with pytest.raises(veltan.Error):
        veltan.open(example("closed-loop.shm")).simulate(**settings)


def test_ctrl_c_stops_a_long_run_cleanly():
    scheme = veltan.open(example("closed-loop.shm"))
    timer = threading.Timer(0.5, _thread.interrupt_main)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            scheme.simulate(step=1e-5, time=1e4)
    finally:
        timer.cancel()
    # The scheme is usable afterwards.
    assert scheme.simulate(step=0.01, time=1).finished


def test_the_gil_is_released_during_a_run():
    scheme = veltan.open(example("closed-loop.shm"))
    ticks = []
    stop = threading.Event()

    def count():
        while not stop.is_set():
            ticks.append(1)
            stop.wait(0.001)

    thread = threading.Thread(target=count)
    thread.start()
    try:
        scheme.simulate(step=1e-4, time=100)
    finally:
        stop.set()
        thread.join()
    assert len(ticks) > 5
