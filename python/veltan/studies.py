"""Parameter studies: a sweep over a grid of scheme parameters and a Monte Carlo over their
tolerances, each point one run measured on a chosen curve, returned as a pandas DataFrame.

The points are made up front in a fixed order and split into chunks; the chunks run in worker
processes on this machine (every core by default) or on a Dask cluster, each worker opening its
own copy of the scheme, and the rows come back in the points' order whatever ran them. So a
study gives the same table locally and on a cluster.
"""

import hashlib
import itertools
import math
import os
import sys
import tempfile

import numpy as np

from ._errors import Error, StudyError

# The most points one study may hold (a larger grid is refused before any work starts).
MAX_POINTS = 10_000_000

# The measures of a curve y(t).
STEP_MEASURES = ("rise", "settling", "overshoot", "undershoot", "peak", "peak_time")
MEASURES = ("final", "max", "min", "integral_e2", "iae", "itae", "stable") + STEP_MEASURES


def _measure(run, curve, names):
    """The named measures of one run's curve: NaN where one does not exist."""
    values = {}
    y = run.curves.get(curve)
    t = run.x.get(curve)
    has = y is not None and y.size > 0
    for name in names:
        if name == "stable":
            values[name] = run.end != "unstable"
        elif not has:
            values[name] = math.nan
        elif name == "final":
            values[name] = float(y[-1])
        elif name == "max":
            values[name] = float(np.max(y))
        elif name == "min":
            values[name] = float(np.min(y))
        elif name == "integral_e2":
            values[name] = float(np.trapz(y * y, t))
        elif name == "iae":
            values[name] = float(np.trapz(np.abs(y), t))
        elif name == "itae":
            values[name] = float(np.trapz(t * np.abs(y), t))
    if any(n in STEP_MEASURES for n in names):
        info = None
        if has and run.codes.get(curve) == 62:
            try:
                info = run.step_info(*curve)
            except Error:
                info = None
        for name in STEP_MEASURES:
            if name in names:
                v = getattr(info, name, None) if info is not None else None
                values[name] = math.nan if v is None else float(v)
    return values


_scheme_files = {}


def _scheme_file(data):
    """This process's copy of a scheme's bytes (one file per scheme, made once)."""
    key = hashlib.sha256(data).hexdigest()
    path = _scheme_files.get((os.getpid(), key))
    if path is None or not os.path.exists(path):
        from ._session import program_folder

        path = os.path.join(program_folder(), f"study-{key[:16]}.shm")
        with tempfile.NamedTemporaryFile(dir=os.path.dirname(path), delete=False) as f:
            f.write(data)
        os.replace(f.name, path)
        _scheme_files[(os.getpid(), key)] = path
    return path


def _run_chunk(data, keys, points, curve, names, settings):
    """Runs one chunk of points; the rows in the points' order. Runs in a worker."""
    from ._scheme import Scheme

    path = _scheme_file(data)
    rows = []
    for point in points:
        scheme = Scheme(path)
        for (block, name), value in zip(keys, point):
            scheme[block][name] = value
        try:
            run = scheme.simulate(**settings)
        except KeyboardInterrupt:
            raise
        except Error as error:
            rows.append(({n: (False if n == "stable" else math.nan) for n in names}, "refused",
                         str(error)))
            continue
        chosen = curve
        if chosen is None:
            chosen = next((k for k, c in run.codes.items() if c == 62), None)
        rows.append((_measure(run, chosen, names), run.end, run.message))
    return rows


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


def _prepare(path, keys, names, curve):
    """Checks the scheme, the parameters and the measures before any work; the validation
    scheme and the scheme's bytes."""
    from ._scheme import Scheme

    path = os.fspath(path)
    scheme = Scheme(path)
    with open(path, "rb") as f:
        data = f.read()
    for block, name in keys:
        try:
            scheme[block].parameters[name]
        except KeyError as error:
            raise StudyError(str(error).strip('"')) from None
    unknown = [n for n in names if n not in MEASURES]
    if unknown:
        raise StudyError(f"unknown measure {unknown[0]!r}: choose from {', '.join(MEASURES)}")
    if curve is not None:
        try:
            curve = (int(curve[0]), int(curve[1]))
        except (TypeError, ValueError, IndexError):
            raise StudyError("curve needs (recorder, curve)") from None
        codes = {b.number: b.code for b in scheme.blocks}
        if codes.get(curve[0]) not in (61, 62, 63):
            raise StudyError(f"block {curve[0]} is not a recording block")
    return scheme, data, curve


def _check_values(scheme, keys, columns):
    """Every value a block would refuse is refused now, naming the block."""
    for (block, name), values in zip(keys, columns):
        for value in np.unique(values):
            if not np.isfinite(value):
                raise StudyError(f"{block}:{name}: {value} is not a finite number")
            try:
                scheme[block][name] = float(value)
            except Error as error:
                raise StudyError(f"{block}:{name} = {value:g}: {error}") from None


def _settings(step, time, variable, eps):
    return {"step": step, "time": time, "variable": bool(variable), "eps": eps}


def _interactive():
    try:
        return sys.stderr.isatty()
    except (AttributeError, ValueError):
        return False


def _chunks(points, workers):
    size = max(1, min(64, math.ceil(len(points) / (max(workers, 1) * 8))))
    return [points[i:i + size] for i in range(0, len(points), size)]


def _local(data, keys, chunks, curve, names, settings, workers, bar):
    if workers <= 1:
        out = []
        for chunk in chunks:
            out.append(_run_chunk(data, keys, chunk, curve, names, settings))
            bar(len(chunk))
        return out
    import concurrent.futures as cf
    import multiprocessing as mp

    # Forked workers: a script without a __main__ guard is not run again in them.
    context = mp.get_context("fork")
    with cf.ProcessPoolExecutor(max_workers=workers, mp_context=context) as pool:
        futures = [pool.submit(_run_chunk, data, keys, chunk, curve, names, settings)
                   for chunk in chunks]
        index = {f: i for i, f in enumerate(futures)}
        out = [None] * len(chunks)
        try:
            for future in cf.as_completed(futures):
                out[index[future]] = future.result()
                bar(len(chunks[index[future]]))
        except BaseException:
            for f in futures:
                f.cancel()
            raise
    return out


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


def _dask(data, keys, chunks, curve, names, settings, scheduler, timeout, bar):
    client, own = _client(scheduler, timeout)
    try:
        if not client.scheduler_info().get("workers"):
            raise StudyError("the cluster has no workers")
        try:
            client.run(_worker_check)
        except Exception as error:  # a worker without veltan cannot even load the check
            raise StudyError(f"a worker cannot import veltan: {error}") from None
        from distributed import as_completed

        futures = client.map(_run_chunk, [data] * len(chunks), [keys] * len(chunks), chunks,
                             [curve] * len(chunks), [names] * len(chunks),
                             [settings] * len(chunks), pure=False)
        index = {f.key: i for i, f in enumerate(futures)}
        out = [None] * len(chunks)
        try:
            for future in as_completed(futures):
                i = index[future.key]
                out[i] = future.result()
                bar(len(chunks[i]))
        except BaseException:
            client.cancel(futures)
            raise
        return out
    finally:
        if own:
            client.close()


def _run(path, keys, columns, names, curve, settings, scheduler, workers, progress, timeout,
         validation):
    import pandas as pd

    points = list(zip(*[[float(v) for v in c] for c in columns])) if columns else []
    if workers is None:
        workers = os.cpu_count() or 1
    workers = int(workers)
    if workers < 1:
        raise StudyError("workers needs 1 or more")
    scheme, data, curve = validation
    chunks = _chunks(points, workers if scheduler is None else 64)
    show = _interactive() if progress is None else bool(progress)
    tq = None
    if show and points:
        from tqdm import tqdm

        tq = tqdm(total=len(points), unit="run", file=sys.stderr)

    def bar(n):
        if tq is not None:
            tq.update(n)

    try:
        if scheduler is None:
            results = _local(data, keys, chunks, curve, names, settings, workers, bar)
        else:
            results = _dask(data, keys, chunks, curve, names, settings, scheduler, timeout, bar)
    finally:
        if tq is not None:
            tq.close()
    rows = [row for chunk in results for row in chunk]
    frame = {f"{b}:{n}": [p[i] for p in points] for i, (b, n) in enumerate(keys)}
    for name in names:
        frame[name] = [r[0][name] for r in rows]
    frame["end"] = [r[1] for r in rows]
    df = StudyFrame(frame)
    df.attrs["parameters"] = [f"{b}:{n}" for b, n in keys]
    df.attrs["measures"] = list(names)
    ends = df["end"].to_numpy()
    df.attrs["unstable_share"] = float(np.mean(ends == "unstable")) if len(ends) else 0.0
    return df


def sweep(path, grid, measure=("final",), curve=None, step=None, time=None, variable=False,
          eps=None, scheduler=None, workers=None, progress=None, timeout=10):
    """Every combination of the grid, each a run measured on one curve.

    ``grid={(3, "K"): values, (5, "T"): values}``: the last parameter varies fastest.
    ``measure``: names from ``MEASURES`` ("final", "max", "min", "integral_e2" = ∫y², "iae" =
    ∫|y|, "itae" = ∫t|y|, "stable", and the step characteristics "rise", "settling",
    "overshoot", "undershoot", "peak", "peak_time"). ``curve=(recorder, curve)`` (default: the
    first time-characteristics curve). ``step``, ``time``, ``variable``, ``eps`` answer the run
    dialog. ``scheduler``: None (local, ``workers`` processes, every core by default), a Dask
    scheduler address "tcp://HOST:PORT" or a ``distributed.Client``. Returns a DataFrame, one row
    per point in grid order: a column per parameter ("3:K"), one per measure and ``end``.
    """
    if not isinstance(grid, dict) or not grid:
        raise StudyError("grid needs {(block, name): values, ...}")
    names = [measure] if isinstance(measure, str) else list(measure)
    keys = _keys(grid, "grid")
    axes = []
    for key, values in zip(keys, grid.values()):
        a = np.atleast_1d(np.asarray(values, dtype=float))
        if a.ndim != 1 or a.size == 0:
            raise StudyError(f"{key[0]}:{key[1]} needs a non-empty one-dimensional list of values")
        axes.append(a)
    total = math.prod(a.size for a in axes)
    if total > MAX_POINTS:
        raise StudyError(f"the grid holds {total} points: at most {MAX_POINTS}")
    validation = _prepare(path, keys, names, curve)
    _check_values(validation[0], keys, axes)
    combos = list(itertools.product(*axes))
    columns = [[c[i] for c in combos] for i in range(len(keys))]
    df = _run(path, keys, columns, names, curve, _settings(step, time, variable, eps), scheduler,
              workers, progress, timeout, validation)
    df.attrs["kind"] = "sweep"
    return df


def monte_carlo(path, tolerances, runs, seed=None, measure=("final",), curve=None, step=None,
                time=None, variable=False, eps=None, scheduler=None, workers=None, progress=None,
                timeout=10):
    """``runs`` runs with the parameters drawn around their values in the scheme.

    ``tolerances={(3, "K"): ("normal", 0.05), (5, "T"): ("uniform", 0.1)}``: relative
    tolerances, "normal" with that standard deviation, "uniform" within ± that fraction. The
    draws depend only on ``seed`` (numpy's default generator, parameters in the given order), so
    a seed gives the same table locally and on a cluster. The DataFrame is shaped as
    :func:`sweep`'s; ``df.attrs["unstable_share"]`` is the share of runs that ended unstable.
    """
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
    names = [measure] if isinstance(measure, str) else list(measure)
    keys = _keys(tolerances, "tolerances")
    validation = _prepare(path, keys, names, curve)
    scheme = validation[0]
    rng = np.random.default_rng(seed)
    columns = []
    for key, spec in zip(keys, tolerances.values()):
        try:
            kind, fraction = spec
            fraction = float(fraction)
        except (TypeError, ValueError):
            raise StudyError(f"{key[0]}:{key[1]} needs (\"normal\" | \"uniform\", fraction)") from None
        if not (fraction >= 0 and math.isfinite(fraction)):
            raise StudyError(f"{key[0]}:{key[1]}: the tolerance needs a fraction >= 0")
        nominal = scheme[key[0]][key[1]]
        if kind == "normal":
            draws = nominal * (1 + fraction * rng.standard_normal(runs))
        elif kind == "uniform":
            draws = nominal * (1 + rng.uniform(-fraction, fraction, runs))
        else:
            raise StudyError(f"{key[0]}:{key[1]}: distribution needs 'normal' or 'uniform'")
        columns.append(draws)
    _check_values(scheme, keys, columns)
    df = _run(path, keys, columns, names, curve, _settings(step, time, variable, eps), scheduler,
              workers, progress, timeout, validation)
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
