"""Parameter studies: a sweep over a grid of scheme parameters and a Monte Carlo over their
tolerances, each point one run measured on a chosen curve, returned as a pandas DataFrame.

The points are made up front by the engine's study functions in a fixed order (the grid's, or
the seeded draws') and run by the engine's study: locally on worker threads (every core by
default), or split into chunks on a Dask cluster whose workers each run their chunk with the
same engine call on their own copy of the scheme. The rows come back in the points' order
whatever ran them, so a study gives the same table locally and on a cluster.
"""

import math
import os
import sys

import numpy as np

from ._errors import StudyError

# The most points one study may hold (a larger grid is refused before any work starts; the
# engine also refuses a table that would not fit in memory).
MAX_POINTS = 10_000_000

# The measures of a curve y(t) (the engine's names): the last value, the extremes, the integrals
# of y^2, |y| and t|y| dt, the time of the last new maximum, 1 for a run that finished and 0 for
# one that ended unstable, and the step-response characteristics.
MEASURES = ("final", "max", "min", "ise", "iae", "itae", "t1max", "stable", "rise", "settling",
            "overshoot", "peak", "peak_time")


def _run_chunk(data, parameters, points, measures, curve, settings, threads=1):
    """Runs one chunk of points with the engine's study; its table. Runs on a Dask worker."""
    from . import _veltan

    return _veltan.run_study(data, parameters, points, measures, curve[0], curve[1],
                             settings["step"], settings["time"], settings["variable"],
                             settings["eps"], threads, False, None)


def _worker_check():
    import veltan

    return veltan.__version__


def _keys(mapping, what):
    keys = []
    for key in mapping:
        try:
            block, name = key
            keys.append((int(block), str(name)))
        except (TypeError, ValueError):
            raise StudyError(f"{what} keys need (block, name), not {key!r}") from None
    return keys


def _scheme(path):
    """The scheme's bytes and the validation scheme."""
    from ._scheme import Scheme

    path = os.fspath(path)
    scheme = Scheme(path)  # a file that cannot be read is refused here, with the reader's message
    with open(path, "rb") as f:
        return f.read(), scheme


def _curve(scheme, curve):
    if curve is not None:
        try:
            return (int(curve[0]), int(curve[1]))
        except (TypeError, ValueError, IndexError):
            raise StudyError("curve needs (recorder, curve)") from None
    for block in scheme.blocks:
        if block.code == 62:
            return (block.number, 1)
    raise StudyError("the scheme has no time-characteristics block: give curve=(recorder, curve)")


def _settings(step, time, variable, eps):
    return {"step": None if step is None else float(step), "time": None if time is None else float(time),
            "variable": bool(variable), "eps": None if eps is None else float(eps)}


def _interactive():
    try:
        return sys.stderr.isatty()
    except (AttributeError, ValueError):
        return False


def _client(scheduler, timeout):
    try:
        from distributed import Client
    except ImportError:  # pragma: no cover - installed by the set-up
        raise StudyError("a scheduler needs the distributed package (python3-distributed)") from None
    if isinstance(scheduler, str):
        try:
            return Client(scheduler, timeout=timeout), True
        except (OSError, TimeoutError) as error:
            raise StudyError(f"cannot reach the scheduler {scheduler} within {timeout} s: {error}") from None
    if not isinstance(scheduler, Client):
        raise StudyError("scheduler needs 'tcp://HOST:PORT' or a distributed.Client")
    return scheduler, False


def _dask(args, points, scheduler, timeout, bar):
    client, own = _client(scheduler, timeout)
    try:
        if not client.scheduler_info().get("workers"):
            raise StudyError("the cluster has no workers")
        try:
            client.run(_worker_check)
        except Exception as error:  # a worker without veltan cannot even load the check
            raise StudyError(f"a worker cannot import veltan: {error}") from None
        from distributed import as_completed

        size = max(1, min(256, math.ceil(len(points) / 64)))
        chunks = [points[i:i + size] for i in range(0, len(points), size)]
        data, parameters, measures, curve, settings = args
        futures = [client.submit(_run_chunk, data, parameters, chunk, measures, curve, settings,
                                 pure=False) for chunk in chunks]
        index = {f.key: i for i, f in enumerate(futures)}
        out = [None] * len(chunks)
        try:
            for future in as_completed(futures):
                i = index[future.key]
                out[i] = future.result()
                bar(len(chunks[i]), len(points))
        except BaseException:
            client.cancel(futures)
            raise
        columns = out[0][0]
        values = np.concatenate([o[1] for o in out]) if out else np.empty((0, 0))
        return columns, values
    finally:
        if own:
            client.close()


def _run(path_bytes, keys, points, names, curve, settings, scheduler, workers, progress, timeout):
    from . import _veltan

    data, scheme = path_bytes
    if len(points) > MAX_POINTS:
        raise StudyError(f"the study holds {len(points)} points: at most {MAX_POINTS}")
    if workers is None:
        workers = os.cpu_count() or 1
    try:
        workers = int(workers)
    except (TypeError, ValueError):
        raise StudyError("workers needs a whole number") from None
    if not 1 <= workers <= 256:
        raise StudyError("workers needs 1 to 256")
    measures = list(names) + ([] if "stable" in names else ["stable"])
    # Everything the engine would refuse is refused now, before any run (and before a cluster
    # is asked for anything): the parameters, every point's values, the measures, the curve and
    # the run options.
    _veltan.run_study(data, keys, points, measures, curve[0], curve[1], settings["step"],
                      settings["time"], settings["variable"], settings["eps"], 1, True, None)
    show = _interactive() if progress is None else bool(progress)
    tq = None
    if show and points:
        from tqdm import tqdm

        tq = tqdm(total=len(points), unit="run", file=sys.stderr)

    def bar(done, total):
        if tq is not None:
            tq.update(done)

    def engine_progress(done, total):
        if tq is not None:
            tq.update(done - tq.n)

    try:
        if scheduler is None:
            columns, values, done = _veltan.run_study(
                data, keys, points, measures, curve[0], curve[1], settings["step"],
                settings["time"], settings["variable"], settings["eps"], workers, False,
                engine_progress)
        else:
            columns, values = _dask((data, keys, measures, curve, settings), points, scheduler,
                                    timeout, bar)
    finally:
        if tq is not None:
            tq.close()
    frame = {column: values[:, i] for i, column in enumerate(columns)}
    df = StudyFrame(frame)
    stable = df["stable"].to_numpy()
    if "stable" not in names:
        df = df.drop(columns="stable")
    df.attrs["parameters"] = [f"{b}:{n}" for b, n in keys]
    df.attrs["measures"] = list(names)
    df.attrs["curve"] = curve
    df.attrs["unstable_share"] = float(np.mean(stable == 0)) if len(stable) else 0.0
    return df


def sweep(path, grid, measure=("final",), curve=None, step=None, time=None, variable=False,
          eps=None, scheduler=None, workers=None, progress=None, timeout=10):
    """Every combination of the grid, each a run measured on one curve.

    ``grid={(3, "K"): values, (5, "T"): values}``: the last parameter varies fastest.
    ``measure``: names from ``MEASURES`` ("final", "max", "min", "ise" = ∫y² dt, "iae" = ∫|y| dt,
    "itae" = ∫t|y| dt, "t1max", "stable", and the step characteristics "rise", "settling",
    "overshoot", "peak", "peak_time"). ``curve=(recorder, curve)`` (default: the first
    time-characteristics block's curve 1). ``step``, ``time``, ``variable``, ``eps`` are the run's
    options. ``scheduler``: None (local, ``workers`` threads, every core by default), a Dask
    scheduler address "tcp://HOST:PORT" or a ``distributed.Client``. Returns a DataFrame, one row
    per point in grid order: a column per parameter ("3:K") and one per measure;
    ``df.attrs["unstable_share"]`` is the share of runs that ended unstable.
    """
    from . import _veltan

    if not isinstance(grid, dict) or not grid:
        raise StudyError("grid needs {(block, name): values, ...}")
    names = [measure] if isinstance(measure, str) else list(measure)
    keys = _keys(grid, "grid")
    axes = []
    for key, values in zip(keys, grid.values()):
        try:
            a = np.atleast_1d(np.asarray(values, dtype=float))
        except (TypeError, ValueError):
            raise StudyError(f"{key[0]}:{key[1]} needs numbers") from None
        if a.ndim != 1 or a.size == 0:
            raise StudyError(f"{key[0]}:{key[1]} needs a non-empty one-dimensional list of values")
        if not np.all(np.isfinite(a)):
            raise StudyError(f"{key[0]}:{key[1]}: every value needs to be a finite number")
        axes.append(a.tolist())
    total = math.prod(len(a) for a in axes)
    if total > MAX_POINTS:
        raise StudyError(f"the grid holds {total} points: at most {MAX_POINTS}")
    source = _scheme(path)
    points = _veltan.grid_points(axes)
    df = _run(source, keys, points, names, _curve(source[1], curve),
              _settings(step, time, variable, eps), scheduler, workers, progress, timeout)
    df.attrs["kind"] = "sweep"
    return df


def monte_carlo(path, tolerances, runs, seed=None, measure=("final",), curve=None, step=None,
                time=None, variable=False, eps=None, scheduler=None, workers=None, progress=None,
                timeout=10):
    """``runs`` runs with the parameters drawn around their values in the scheme.

    ``tolerances={(3, "K"): ("normal", 0.05), (5, "T"): ("uniform", 0.1)}``: relative
    tolerances, "normal" with that standard deviation, "uniform" within ± that fraction. The
    draws depend only on ``seed`` (a whole number; the engine's seeded generator, parameter by
    parameter within a run), so a seed gives the same table locally, on a cluster and in
    ``veltan-cli sweep``. The DataFrame is shaped as :func:`sweep`'s;
    ``df.attrs["unstable_share"]`` is the share of runs that ended unstable.
    """
    from . import _veltan

    if not isinstance(tolerances, dict) or not tolerances:
        raise StudyError("tolerances needs {(block, name): (distribution, fraction), ...}")
    try:
        runs = int(runs)
    except (TypeError, ValueError):
        raise StudyError("runs needs a whole number") from None
    if runs < 1:
        raise StudyError("runs needs 1 or more")
    if runs > MAX_POINTS:
        raise StudyError(f"runs may be at most {MAX_POINTS}")
    if seed is None:
        seed = int.from_bytes(os.urandom(8), "little")
    try:
        seed = int(seed)
    except (TypeError, ValueError):
        raise StudyError("seed needs a whole number") from None
    if not 0 <= seed < 2**64:
        raise StudyError("seed needs a whole number from 0 to 2^64 - 1")
    names = [measure] if isinstance(measure, str) else list(measure)
    keys = _keys(tolerances, "tolerances")
    source = _scheme(path)
    scheme = source[1]
    nominal, kinds, relative = [], [], []
    for key, spec in zip(keys, tolerances.values()):
        try:
            kind, fraction = spec
            fraction = float(fraction)
        except (TypeError, ValueError):
            raise StudyError(f"{key[0]}:{key[1]} needs (\"normal\" | \"uniform\", fraction)") from None
        if kind not in ("normal", "uniform"):
            raise StudyError(f"{key[0]}:{key[1]}: distribution needs 'normal' or 'uniform'")
        try:
            nominal.append(scheme[key[0]][key[1]])
        except KeyError as error:
            raise StudyError(str(error).strip('"')) from None
        kinds.append(0 if kind == "normal" else 1)
        relative.append(fraction)
    points = _veltan.monte_carlo_points(nominal, kinds, relative, runs, seed)
    df = _run(source, keys, points, names, _curve(scheme, curve),
              _settings(step, time, variable, eps), scheduler, workers, progress, timeout)
    df.attrs["kind"] = "monte_carlo"
    df.attrs["seed"] = seed
    return df


def _frame_class():
    import pandas as pd

    class StudyFrame(pd.DataFrame):
        """A study's table; ``plot(ax=None, measure=None)`` draws a measure: a line over one
        parameter, a colour map over two, a histogram for a Monte Carlo (pandas' own plotting
        stays available as ``pandas.DataFrame(df).plot``)."""

        @property
        def _constructor(self):
            return StudyFrame

        def plot(self, ax=None, measure=None):  # noqa: D401 - replaces pandas' accessor
            from . import _plotting

            measures = self.attrs.get("measures") or []
            parameters = self.attrs.get("parameters") or []
            measure = measure or (measures[0] if measures else None)
            if measure is None or measure not in self.columns:
                raise StudyError("measure needs one of the study's measures")
            ax = _plotting.axes(ax)
            y = self[measure].astype(float).to_numpy()
            if self.attrs.get("kind") == "monte_carlo":
                ax.hist(y[np.isfinite(y)], bins="auto")
                ax.set_xlabel(measure)
                ax.set_ylabel("runs")
                share = self.attrs.get("unstable_share", 0.0)
                ax.set_title(f"Monte Carlo: {measure} ({share:.1%} unstable)")
            elif len(parameters) == 1:
                ax.plot(self[parameters[0]].to_numpy(), y, "o-")
                ax.set_xlabel(parameters[0])
                ax.set_ylabel(measure)
                ax.set_title(f"{measure} over {parameters[0]}")
            elif len(parameters) == 2:
                table = self.pivot_table(index=parameters[1], columns=parameters[0], values=measure)
                mesh = ax.pcolormesh(table.columns.to_numpy(float), table.index.to_numpy(float),
                                     table.to_numpy(float), shading="nearest")
                ax.figure.colorbar(mesh, ax=ax, label=measure)
                ax.set_xlabel(parameters[0])
                ax.set_ylabel(parameters[1])
                ax.set_title(measure)
            else:
                ax.plot(y, "o")
                ax.set_xlabel("point")
                ax.set_ylabel(measure)
            return ax

    return StudyFrame


class _Lazy:
    cls = None


def StudyFrame(data):  # noqa: N802 - a factory that looks like the class it makes
    if _Lazy.cls is None:
        _Lazy.cls = _frame_class()
    return _Lazy.cls(data)
