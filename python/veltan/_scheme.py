"""Schemes, their blocks and parameters, and simulation runs."""

import os
from collections.abc import MutableMapping

import numpy as np

from . import _plotting
from ._errors import Error, ParameterError
from ._session import new_session
from ._tf import TransferFunction, descending


class Parameters(MutableMapping):
    """A block's parameters by name, in the order of its dialog. Setting one goes through the
    block's own validation: a name the block does not have, or a value it refuses, raises
    :class:`veltan.ParameterError` (a ValueError) with the block's message."""

    def __init__(self, scheme, number):
        self._scheme = scheme
        self._number = number

    def _items(self):
        return self._scheme._session.parameters(self._number)

    def __getitem__(self, name):
        for key, value in self._items():
            if key == name:
                return value
        names = ", ".join(k for k, _ in self._items())
        raise KeyError(f"block {self._number} has no parameter {name!r} (it has {names or 'none'})")

    def __setitem__(self, name, value):
        try:
            value = float(value)
        except (TypeError, ValueError):
            raise ParameterError(f"Block {self._number}: {name} needs a number, not {value!r}") from None
        self._scheme._session.set_parameter(self._number, str(name), value)

    def __delitem__(self, name):
        raise TypeError("a block's parameters cannot be removed")

    def __iter__(self):
        return iter([k for k, _ in self._items()])

    def __len__(self):
        return len(self._items())

    def __repr__(self):
        return "{" + ", ".join(f"{k!r}: {v!r}" for k, v in self._items()) + "}"


class Block:
    """One block of a scheme: its number, code, name (in the chosen language), cell and
    parameters. ``block["K"] = 2.0`` sets a parameter as its dialog would."""

    def __init__(self, scheme, number, code, column, row, name):
        self.scheme = scheme
        self.number = number
        self.code = code
        self.cell = (column, row)
        self.name = name

    @property
    def parameters(self):
        return Parameters(self.scheme, self.number)

    def __getitem__(self, name):
        return self.parameters[name]

    def __setitem__(self, name, value):
        self.parameters[name] = value

    def __repr__(self):
        return f"Block({self.number}, code {self.code}, {self.name!r}, cell {self.cell}, {self.parameters!r})"


class Scheme:
    """An open scheme (``veltan.open(path)``)."""

    def __init__(self, path):
        self._session = new_session()
        self._session.open(os.fspath(path))
        self.path = os.fspath(path)

    @property
    def blocks(self):
        """The blocks in number order."""
        return [Block(self, *b) for b in self._session.blocks()]

    def __getitem__(self, number):
        for b in self._session.blocks():
            if b[0] == number:
                return Block(self, *b)
        raise KeyError(f"there is no block {number}")

    def __iter__(self):
        return iter(self.blocks)

    def __len__(self):
        return len(self._session.blocks())

    def __repr__(self):
        return f"Scheme({self.path!r}, {len(self)} blocks)"

    def save(self, path):
        """Writes the scheme (atomically: a failed save leaves the old file as it was)."""
        self._session.save(os.fspath(path))

    def simulate(self, step=None, time=None, variable=False, eps=None):
        """The transient process: a constant-step run (``step``, ``time``; defaults 0.01 s and
        10 s) or with ``variable=True`` a variable-step run (``time``, accuracy ``eps``).
        Returns a :class:`Run`; a run that ends unstable or stopped still returns its points, and
        options the run dialog would refuse raise :class:`veltan.Error`."""
        data = self._session.simulate(step, time, bool(variable), eps)
        return Run(data)

    def transfer_functions(self, entry):
        """The transfer function from block ``entry`` to each frequency-characteristics block,
        as ``{probe number: TransferFunction}`` (coefficients in descending powers)."""
        return {probe: TransferFunction(descending(n), descending(d), probe=probe)
                for probe, n, d in self._session.compose(int(entry))}

    def transfer_function(self, entry):
        """The transfer function from block ``entry`` to the frequency-characteristics block
        (the last one when there are several), ``.num``/``.den`` in descending powers."""
        tfs = self.transfer_functions(entry)
        if not tfs:
            raise Error("No transfer function could be composed")
        return tfs[max(tfs)]


def open(path):  # noqa: A001 - the package's entry point
    """Opens a scheme file: a :class:`Scheme`."""
    return Scheme(path)


class StepInfo:
    """Step-response characteristics of a recorded curve: ``rise`` (10 % to 90 % of the final
    value), ``settling`` (None: not settled), ``overshoot`` and ``undershoot`` in %, ``peak``,
    ``peak_time``, ``final`` and, for curves 2 and 3, ``error`` (curve 1's final value minus
    this one's)."""

    def __init__(self, data, t, y, band):
        self.rise = data["rise"]
        self.settling = data["settling"]
        self.overshoot = data["overshoot"]
        self.undershoot = data["undershoot"]
        self.peak = data["peak"]
        self.peak_time = data["peak_time"]
        self.final = data["final"]
        self.error = data["error_steady"]
        self.problem = data["error"]
        self.fields = data["fields"]
        self.band = band
        self.t, self.y = t, y

    def __repr__(self):
        return f"StepInfo({self.fields})"

    def plot(self, ax=None):
        """The curve with its final value, the settling band and the peak marked."""
        ax = _plotting.axes(ax)
        ax.plot(self.t, self.y, label="y(t)")
        if np.isfinite(self.final) and self.final != 0:
            ax.axhline(self.final, color="grey", linestyle="--", linewidth=0.8)
            for edge in (1 - self.band, 1 + self.band):
                ax.axhline(self.final * edge, color="grey", linestyle=":", linewidth=0.8)
        ax.plot([self.peak_time], [self.peak], "rv", label="peak")
        if self.settling is not None:
            ax.axvline(self.settling, color="green", linestyle=":", label="settling")
        ax.set_xlabel("t, s")
        ax.legend()
        return ax


class Run:
    """A simulation run: ``t`` the recorded times, ``curves[(recorder, curve)]`` the recorded
    values (numpy arrays, the points ``veltan-cli simulate --csv`` writes), ``x[(recorder,
    curve)]`` each curve's abscissa (the time, or the plotter's X, or the phase plane's input),
    ``end`` ("finished", "unstable", "stopped") and ``message`` (why it did not finish)."""

    def __init__(self, data):
        self.end = data["end"]
        self.message = data["message"]
        self.step = data["step"]
        self.time = data["time"]
        self.variable = data["variable"]
        self.steps = data["steps"]
        self.seconds = data["seconds"]  # the run's own time, its first step to its end
        self.engine_seconds = data["call_seconds"]  # the engine call, preparation included
        self.curves = {}
        self.x = {}
        self.codes = {}
        self._graph = {}
        self.t = np.empty(0)
        for recorder, curve, code, x, y, gx, gy in data["curves"]:
            key = (recorder, curve)
            self.curves[key] = y
            self.x[key] = x
            self.codes[key] = code
            self._graph[key] = (gx, gy)
            if code == 62 and self.t.size == 0:
                self.t = x

    @property
    def finished(self):
        return self.end == "finished"

    def __repr__(self):
        return f"Run({self.end}, {len(self.curves)} curves, {self.t.size} points)"

    def step_info(self, recorder, curve, band=0.02):
        """The step-response characteristics of a time-characteristics curve, read as the graph
        viewer shows it (``simulate --step-info``); ``band`` is the settling band's fraction."""
        key = (recorder, curve)
        if key not in self._graph:
            raise KeyError(f"no recorded curve {key}")
        t, y = self._graph[key]
        if self.codes[key] != 62 or t.size == 0:
            raise Error(f"curve {key} is not a transient-process curve with points")
        level = None
        first = self._graph.get((recorder, 1))
        if curve > 1 and first is not None and first[1].size:
            level = float(first[1][-1])
        from . import _veltan

        return StepInfo(_veltan.step_info(t, y, float(band), level), t, y, band)

    def to_frame(self):
        """The curves as a pandas DataFrame with columns "recorder:curve" against t."""
        import pandas as pd

        columns = {f"{r}:{c}": y for (r, c), y in self.curves.items() if self.codes[(r, c)] == 62}
        return pd.DataFrame(columns, index=pd.Index(self.t, name="t"))

    def plot(self, ax=None):
        """The recorded curves against time (the plotter's and phase plane's against their X)."""
        ax = _plotting.axes(ax)
        for (r, c), y in self.curves.items():
            ax.plot(self.x[(r, c)], y, label=f"{r}:{c}")
        ax.set_xlabel("t, s")
        ax.set_title(f"Transient process ({self.end})")
        if self.curves:
            ax.legend()
        ax.grid(True, linewidth=0.3)
        return ax
