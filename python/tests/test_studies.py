"""Studies: grid order, equal results locally and on a two-process Dask cluster, reproducible
Monte Carlo draws, and clear errors before any work."""

import numpy as np
import pandas as pd
import pytest

import veltan
from conftest import example

LOOP = example("closed-loop.shm")
SETTINGS = dict(step=0.01, time=10)
MEASURES = ["final", "max", "ise", "stable", "overshoot", "settling"]


def small_sweep(**kw):
    return veltan.sweep(LOOP, grid={(3, "K"): [0.5, 2.0, -30.0], (3, "T"): [0.5, 1.0]},
                        measure=MEASURES, progress=False, **SETTINGS, **kw)


def test_sweep_rows_follow_the_grid_and_match_single_runs():
    df = small_sweep(workers=1)
    assert list(df.columns) == ["3:K", "3:T"] + MEASURES
    assert df["3:K"].tolist() == [0.5, 0.5, 2.0, 2.0, -30.0, -30.0]
    assert df["3:T"].tolist() == [0.5, 1.0] * 3
    # K = -30 puts the closed loop's root in the right half-plane.
    assert df["stable"].tolist() == [1] * 4 + [0] * 2
    assert df["final"][4:].isna().all()  # a diverging curve has no final value
    assert df.attrs["unstable_share"] == pytest.approx(1 / 3)
    scheme = veltan.open(LOOP)
    scheme[3]["K"] = 2.0
    scheme[3]["T"] = 1.0
    run = scheme.simulate(**SETTINGS)
    curve = next(k for k, c in run.codes.items() if c == 62)
    assert df.loc[3, "final"] == run.curves[curve][-1]
    assert df.loc[3, "overshoot"] == pytest.approx(run.step_info(*curve).overshoot, abs=1e-6)


def test_local_processes_and_a_dask_cluster_give_the_same_table():
    distributed = pytest.importorskip("distributed")
    alone = small_sweep(workers=1)
    pool = small_sweep(workers=2)
    pd.testing.assert_frame_equal(alone, pool)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            on_cluster = small_sweep(scheduler=client)
            mc_cluster = veltan.monte_carlo(LOOP, {(3, "K"): ("normal", 0.3)}, runs=12, seed=7,
                                            measure=MEASURES, scheduler=cluster.scheduler_address,
                                            progress=False, **SETTINGS)
    pd.testing.assert_frame_equal(alone, on_cluster)
    mc_local = veltan.monte_carlo(LOOP, {(3, "K"): ("normal", 0.3)}, runs=12, seed=7,
                                  measure=MEASURES, progress=False, workers=2, **SETTINGS)
    pd.testing.assert_frame_equal(mc_local, mc_cluster)


def test_monte_carlo_is_reproducible_with_a_seed():
    args = dict(tolerances={(3, "K"): ("normal", 1.0), (3, "T"): ("uniform", 0.1)}, runs=20,
                measure=["final", "stable"], workers=1, progress=False, **SETTINGS)
    a = veltan.monte_carlo(LOOP, seed=11, **args)
    b = veltan.monte_carlo(LOOP, seed=11, **args)
    c = veltan.monte_carlo(LOOP, seed=12, **args)
    pd.testing.assert_frame_equal(a, b)
    assert not a["3:K"].equals(c["3:K"])
    assert len(a) == 20
    # Relative tolerances around the scheme's own values (K = 2, T = 0.5).
    assert abs(a["3:K"].mean() - 2) < 1
    assert ((a["3:T"] >= 0.45) & (a["3:T"] <= 0.55)).all()
    assert a.attrs["unstable_share"] == pytest.approx(1 - a["stable"].mean())


def test_a_study_is_the_one_the_command_line_runs(cli, tmp_path):
    import csv

    out = tmp_path / "sweep.csv"
    status, _ = cli("sweep", LOOP, "--mark", "3:K=0.5:4:4", "--measure", "final,ise,overshoot", "--curve", "5:1",
                    "--step", "0.01", "--time", "10", "--csv", out)
    assert status == 0
    with open(out) as f:
        rows = list(csv.DictReader(f))
    df = veltan.sweep(LOOP, {(3, "K"): np.linspace(0.5, 4, 4)}, measure=["final", "ise", "overshoot"],
                      workers=2, progress=False, **SETTINGS)
    assert [float(r["3:K"]) for r in rows] == df["3:K"].tolist()
    for name in ("final", "ise", "overshoot"):
        assert [float(r[name]) for r in rows] == df[name].tolist()


@pytest.mark.parametrize("call,message", [
    (lambda: veltan.sweep(LOOP, grid={(3, "nope"): [1]}), "nope"),
    (lambda: veltan.sweep(LOOP, grid={(42, "K"): [1]}), "42"),
    (lambda: veltan.sweep(LOOP, grid={(3, "K"): range(10000), (3, "T"): range(10000)}), "points"),
    (lambda: veltan.sweep(LOOP, grid={(3, "K"): [1]}, measure=["bogus"]), "bogus"),
    (lambda: veltan.sweep(LOOP, grid={(3, "K"): [float("nan")]}), "finite"),
    (lambda: veltan.sweep(LOOP, grid={(3, "K"): [1]}, curve=(3, 1)), "3"),
    (lambda: veltan.sweep(LOOP, grid={(3, "K"): [1]}, step=-1), "Step"),
    (lambda: veltan.sweep(LOOP, grid={(3, "K"): []}), "values"),
    (lambda: veltan.monte_carlo(LOOP, {(3, "K"): ("normal", 0.1)}, runs=-5), "runs"),
    (lambda: veltan.monte_carlo(LOOP, {(3, "K"): ("normal", 0.1)}, runs=10**12), "runs"),
    (lambda: veltan.monte_carlo(LOOP, {(3, "K"): ("cauchy", 0.1)}, runs=3), "distribution"),
    (lambda: veltan.sweep(LOOP, grid={(3, "K"): [1]}, scheduler="tcp://127.0.0.1:9", timeout=1),
     "scheduler"),
])
def test_bad_studies_are_refused_before_work(call, message):
    with pytest.raises(veltan.StudyError) as caught:
        call()
    assert message in str(caught.value)


def test_a_worker_without_veltan_is_refused_before_work(tmp_path):
    distributed = pytest.importorskip("distributed")
    import os
    import shutil
    import subprocess
    import time

    worker = shutil.which("dask-worker")
    if worker is None:
        pytest.skip("dask-worker is not installed")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    with distributed.LocalCluster(n_workers=0, processes=True, dashboard_address=None) as cluster:
        process = subprocess.Popen([worker, cluster.scheduler_address, "--nworkers", "1",
                                    "--nthreads", "1", "--no-dashboard"], env=env, cwd=tmp_path,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            with distributed.Client(cluster) as client:
                client.wait_for_workers(1, timeout=60)
                with pytest.raises(veltan.StudyError) as caught:
                    veltan.sweep(LOOP, grid={(3, "K"): [1, 2]}, scheduler=client, progress=False)
                assert "veltan" in str(caught.value)
        finally:
            process.terminate()
            process.wait(timeout=30)


def test_ctrl_c_stops_a_local_study():
    import threading
    import _thread

    timer = threading.Timer(0.5, _thread.interrupt_main)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            veltan.sweep(LOOP, grid={(3, "K"): np.linspace(0.5, 5, 400)}, measure="final",
                         workers=2, progress=False, step=1e-4, time=50)
    finally:
        timer.cancel()
