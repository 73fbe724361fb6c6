"""Linear and nonlinear analysis, optimization, tuning and synthesis.

Every polynomial taken or given here is an array of coefficients in **descending** powers of s
(``[1, 3, 3, 1]`` is s^3 + 3s^2 + 3s + 1); a transfer function is a
:class:`veltan.TransferFunction` (or anything :func:`veltan.tf` accepts as ``(num, den)``). Each
function returns a result object holding the same numbers ``veltan-cli`` prints, with a
``plot(ax=None)`` that draws it with matplotlib and returns the axes.
"""

import numpy as np

from . import _plotting, _veltan
from ._errors import Error
from ._session import new_session
from ._tf import TransferFunction, ascending, descending, polynomial

__all__ = [
    "routh", "hurwitz", "mikhailov", "roots", "frequency", "margins", "error_coefficients",
    "square_functional", "d_decomposition", "harmonic_balance", "popov", "optimize", "tune",
    "synthesize",
]


def _tf(value):
    if isinstance(value, TransferFunction):
        return value
    try:
        num, den = value
    except (TypeError, ValueError):
        raise Error("a transfer function needs a TransferFunction or (num, den)") from None
    return TransferFunction(num, den)


class _Result:
    def __repr__(self):
        fields = ", ".join(f"{k}={v!r}" for k, v in vars(self).items()
                           if not k.startswith("_") and k not in ("memo",))
        return f"{type(self).__name__}({fields})"


def _bars(ax, values, labels, title):
    ax = _plotting.axes(ax)
    ax.bar(range(len(values)), values, tick_label=labels)
    ax.set_title(title)
    return ax


# --- algebraic criteria -------------------------------------------------------------------------

class Routh(_Result):
    """Routh's table: ``first_column`` (rows 1..n+1), ``right_roots`` (sign changes),
    ``determinable``, ``stable``; ``memo`` and ``verdict`` as the Methods window shows them."""

    def __init__(self, d):
        self.first_column = d["first_column"]
        self.determinable = d["determinable"]
        self.right_roots = d["right_roots"]
        self.stable = self.determinable and self.right_roots == 0
        self.memo = d["memo"]
        self.verdict = d["verdict"]

    def plot(self, ax=None):
        return _bars(ax, self.first_column, [str(i + 1) for i in range(len(self.first_column))],
                     "Routh: first column")


def routh(p):
    """Routh's criterion on a characteristic polynomial (descending) or a transfer function's D."""
    return Routh(_veltan.routh(ascending(polynomial(p))))


class Hurwitz(_Result):
    """Hurwitz's minors Δ1..Δn (``minors``, infinite beyond the extended range; ``texts`` as the
    memo prints them) and ``verdict_word`` ("stable", "border", "unstable")."""

    def __init__(self, d):
        self.minors = d["minors"]
        self.texts = d["texts"]
        self.verdict_word = d["verdict_word"]
        self.stable = self.verdict_word == "stable"
        self.memo = d["memo"]
        self.verdict = d["verdict"]

    def plot(self, ax=None):
        signs = np.sign(self.minors)
        return _bars(ax, signs, [f"Δ{i + 1}" for i in range(len(signs))], "Hurwitz: signs of the minors")


def hurwitz(p):
    """Hurwitz's criterion on a characteristic polynomial (descending) or a transfer function's D."""
    return Hurwitz(_veltan.hurwitz(ascending(polynomial(p))))


class Mikhailov(_Result):
    """Mikhailov's criterion: ``stable``, the non-negative real roots of X(w) and Y(w)
    (``x_roots``, ``y_roots``), and the hodograph D(jw) = X + jY on ``w_range``."""

    def __init__(self, d, coefficients, w_range):
        self.stable = d["stable"]
        self.x_roots = d["x_roots"]
        self.y_roots = d["y_roots"]
        self.memo = d["memo"]
        self.verdict = d["verdict"]
        self.w_range = w_range
        self._hodograph = _veltan.mikhailov_curve(coefficients, *w_range)

    def hodograph(self):
        """X(w) and Y(w) on the range, as the Methods window plots them."""
        return self._hodograph

    def plot(self, ax=None):
        ax = _plotting.axes(ax)
        x, y = self.hodograph()
        ax.plot(x, y)
        ax.axhline(0, color="grey", linewidth=0.5)
        ax.axvline(0, color="grey", linewidth=0.5)
        ax.set_xlabel("X(w)")
        ax.set_ylabel("Y(w)")
        ax.set_title("Mikhailov hodograph D(jw)")
        return ax


def mikhailov(p, w_range=(0.0, 2.0, 0.01)):
    """Mikhailov's criterion on a characteristic polynomial (descending) or a transfer
    function's D; ``w_range`` = (w begin, w end, step) of the hodograph."""
    d = ascending(polynomial(p))
    return Mikhailov(_veltan.mikhailov(d), d, tuple(float(v) for v in w_range))


class Roots(np.ndarray):
    """The roots as a complex numpy array, largest real part first; ``by_eigenvalues`` tells
    that the companion matrix's eigenvalues replaced roots the iteration could not vouch for."""

    def plot(self, ax=None):
        ax = _plotting.axes(ax)
        ax.plot(self.real, self.imag, "x", markersize=9)
        ax.axhline(0, color="grey", linewidth=0.5)
        ax.axvline(0, color="grey", linewidth=0.5)
        ax.set_xlabel("Re")
        ax.set_ylabel("Im")
        ax.set_title("Roots")
        return ax


def roots(p):
    """The roots of a polynomial (descending coefficients) as a complex numpy array."""
    d = _veltan.roots(ascending(polynomial(p)))
    r = (np.asarray(d["re"]) + 1j * np.asarray(d["im"])).view(Roots)
    r.by_eigenvalues = d["by_eigenvalues"]
    r.complete = d["complete"]
    return r


# --- frequency characteristics ----------------------------------------------------------------

class FrequencyResponse(_Result):
    """W(jw) on the given frequencies: ``W`` (complex), ``A``, ``db`` (20 lg A), ``Fi`` (the
    phase in radians, in (-pi, pi] as the Methods window gives it), ``Re``, ``Im``; NaN where a
    value does not exist (W at a pole, 20 lg 0)."""

    def __init__(self, w, d):
        self.w = w
        self.Re = d["re"]
        self.Im = d["im"]
        self.W = self.Re + 1j * self.Im
        self.A = d["A"]
        self.db = d["20lgA"]
        self.Fi = d["Fi"]

    def plot(self, ax=None, margins=None):
        """The Bode diagram (20 lg A and the phase in degrees, logarithmic w); returns the
        magnitude axes, whose ``phase_axes`` holds the phase."""
        if ax is None:
            _, (ax, phase_ax) = _plotting.figure_axes(2)
        else:
            phase_ax = ax.twinx()
        w = self.w
        positive = w > 0
        phase = np.degrees(np.unwrap(np.nan_to_num(self.Fi[positive])))
        ax.semilogx(w[positive], self.db[positive])
        ax.set_ylabel("20 lg A, dB")
        ax.axhline(0, color="grey", linewidth=0.5)
        ax.grid(True, which="both", linewidth=0.3)
        phase_ax.semilogx(w[positive], phase, color="tab:orange")
        phase_ax.set_ylabel("phase, deg")
        phase_ax.set_xlabel("w, rad/s")
        phase_ax.grid(True, which="both", linewidth=0.3)
        if margins is not None:
            if np.isfinite(margins.w_gc) and margins.w_gc > 0:
                ax.axvline(margins.w_gc, color="green", linestyle=":")
                phase_ax.axvline(margins.w_gc, color="green", linestyle=":",
                                 label=f"pm = {margins.pm_deg:.4g} deg")
            if np.isfinite(margins.w_pc) and margins.w_pc > 0:
                ax.axvline(margins.w_pc, color="red", linestyle=":",
                           label=f"gm = {margins.gm_db:.4g} dB")
                phase_ax.axvline(margins.w_pc, color="red", linestyle=":")
            if ax.get_legend_handles_labels()[0]:
                ax.legend()
            if phase_ax.get_legend_handles_labels()[0]:
                phase_ax.legend()
        ax.set_title("Bode diagram")
        ax.phase_axes = phase_ax
        return ax


def frequency(W, w):
    """The frequency characteristics of W on the frequencies ``w`` (a 1-D array, rad/s)."""
    W = _tf(W)
    w = np.atleast_1d(np.asarray(w, dtype=float))
    if w.ndim != 1:
        raise Error("w needs a one-dimensional array of frequencies")
    return FrequencyResponse(w.copy(), _veltan.frequency(ascending(W.num), ascending(W.den), w))


class Margins(_Result):
    """The stability margins of the open loop: ``gm`` (factor), ``gm_db``, ``w_pc``, ``pm_deg``
    (in (-180, 180]), ``w_gc``, ``dm`` (s); ``inf`` for a margin without a crossing and NaN for
    its frequency; ``phase_crossings`` [(w_pc, gm, gm_db)] and ``gain_crossings``
    [(w_gc, pm_deg, dm)] list every crossing."""

    def __init__(self, d, W):
        for key in ("gm", "gm_db", "w_pc", "pm_deg", "w_gc", "dm"):
            setattr(self, key, d[key])
        self.phase_crossings = [tuple(c) for c in d["phase_crossings"]]
        self.gain_crossings = [tuple(c) for c in d["gain_crossings"]]
        self._W = W

    def plot(self, ax=None):
        return self._W.plot(ax=ax)


def margins(W):
    """The gain, phase and delay margins of the open loop W, found on the exact W(jw)."""
    W = _tf(W)
    return Margins(_veltan.margins(ascending(W.num), ascending(W.den)), W)


class ErrorCoefficients(np.ndarray):
    """C0..Ck: the error coefficients, Ci = i! qi with W = sum qi s^i."""

    def plot(self, ax=None):
        return _bars(ax, np.asarray(self), [f"C{i}" for i in range(len(self))], "Error coefficients")


def error_coefficients(W, k=3):
    """The error coefficients C0..Ck of W (k from 0 to 33)."""
    W = _tf(W)
    k = int(k)
    return np.asarray(_veltan.error_coefficients(ascending(W.num), ascending(W.den), k)).view(
        ErrorCoefficients)


class SquareFunctional(np.ndarray):
    """T1^2..Tn^2 of the square functional of a characteristic polynomial."""

    def plot(self, ax=None):
        return _bars(ax, np.asarray(self), [f"T{i + 1}²" for i in range(len(self))], "Square functional")


def square_functional(p):
    """T1^2..Tn^2 of D(s) (descending coefficients or a transfer function's D)."""
    return np.asarray(_veltan.square_functional(ascending(polynomial(p)))).view(SquareFunctional)


# --- methods on a scheme ------------------------------------------------------------------------

def _session_of(scheme):
    from ._scheme import Scheme

    if not isinstance(scheme, Scheme):
        raise Error("this method works on a scheme: pass veltan.open(path)")
    return scheme._session


def _typed(W):
    if W is None:
        return None, None
    W = _tf(W)
    return ascending(W.num), ascending(W.den)


class DDecomposition(_Result):
    """The D-decomposition map: ``cells`` a 2-D integer array of right-root counts (row j along
    the second parameter ``y``, column i along the first ``x``; -1 where Routh's table cannot
    tell), with the axes ``x``, ``y`` and the parameters' names ``x_name``, ``y_name``."""

    def __init__(self, d):
        self.x = d["x"]
        self.y = d["y"]
        self.cells = d["cells"]
        self.x_name = d["x_name"]
        self.y_name = d["y_name"]
        self.complete = d["complete"]

    @property
    def stable(self):
        """Where the loop is stable (no right root), a boolean array shaped like ``cells``."""
        return self.cells == 0

    def plot(self, ax=None):
        import matplotlib.colors as mcolors

        ax = _plotting.axes(ax)
        top = max(int(self.cells.max(initial=0)), 1)
        cmap = mcolors.ListedColormap(["lightgrey", "tab:green"] +
                                      [c for c in ("gold", "orange", "tab:red", "darkred", "purple")][:top])
        bounds = np.arange(-1.5, top + 1.5)
        norm = mcolors.BoundaryNorm(bounds, cmap.N)
        mesh = ax.pcolormesh(self.x, self.y, self.cells, cmap=cmap, norm=norm, shading="nearest")
        ax.contour(self.x, self.y, self.stable.astype(float), levels=[0.5], colors="black",
                   linewidths=1.0)
        bar = ax.figure.colorbar(mesh, ax=ax, ticks=np.arange(-1, top + 1))
        bar.set_label("right roots (-1: cannot determine)")
        ax.set_xlabel(self.x_name)
        ax.set_ylabel(self.y_name)
        ax.set_title("D-decomposition (green: stable)")
        return ax


def d_decomposition(scheme, x, y, entry=None, W=None):
    """The number of right roots of D(s) over a grid of two scheme parameters.

    ``x`` and ``y`` are ``(block, name, begin, end, steps)``; the transfer function is composed
    from block ``entry`` to the scheme's frequency-characteristics block (or ``W`` is typed).
    """
    session = _session_of(scheme)
    n, d = _typed(W)
    try:
        xb, xn, x0, x1, nx = x
        yb, yn, y0, y1, ny = y
    except (TypeError, ValueError):
        raise Error("x and y need (block, name, begin, end, steps)") from None
    return DDecomposition(session.d_decomposition(
        int(entry or 0), n, d, int(xb), str(xn), float(x0), float(x1), int(nx),
        int(yb), str(yn), float(y0), float(y1), int(ny)))


class HarmonicBalance(_Result):
    """Harmonic balance: the predicted oscillation (``frequency``, ``amplitude``; amplitude 0
    where there is none) and every phase crossover (``frequencies``, ``amplitudes``); for a study
    over a parameter, ``values`` with ``study_frequencies`` and ``study_amplitudes``."""

    def __init__(self, d):
        for key in ("frequencies", "amplitudes", "frequency", "amplitude", "text", "parameter",
                    "values", "study_frequencies", "study_amplitudes", "asymmetric_relay"):
            setattr(self, key, d[key])

    def plot(self, ax=None):
        ax = _plotting.axes(ax)
        if len(self.values):
            ax.plot(self.values, self.study_frequencies, "o-", label="frequency")
            ax.plot(self.values, self.study_amplitudes, "s-", label="amplitude")
            ax.set_xlabel(self.parameter)
            ax.set_title("Harmonic balance over " + self.parameter)
        else:
            ax.plot(self.frequencies, self.amplitudes, "o", label="crossovers")
            ax.plot([self.frequency], [self.amplitude], "r*", markersize=12, label="oscillation")
            ax.set_xlabel("w, rad/s")
            ax.set_ylabel("amplitude")
            ax.set_title("Harmonic balance")
        ax.legend()
        return ax


def harmonic_balance(scheme, block=0, mark=None, param_range=None):
    """The self-oscillation of the loop of one relay or saturation by harmonic balance (block
    ``block``, or the last such block), or with ``mark=(block, name)`` and ``param_range=(begin,
    end, step)`` the study over that parameter."""
    session = _session_of(scheme)
    if mark is not None:
        mark = (int(mark[0]), str(mark[1]))
    return HarmonicBalance(session.harmonic(int(block), mark, param_range))


class Popov(_Result):
    """Popov's critical gain ``kkrit`` (``inf`` when every gain is admissible) and the slope
    ``q`` of the critical line X - qY = -1/Kkrit; with a range, the modified hodograph."""

    def __init__(self, d):
        for key in ("unbounded", "kkrit", "q", "frequencies", "X", "Y", "text"):
            setattr(self, key, d[key])
        self.hodograph = d["hodograph"]
        self.line = d["line"]

    def plot(self, ax=None):
        ax = _plotting.axes(ax)
        hx, hy = self.hodograph
        if len(hx):
            ax.plot(hx, hy, label="modified hodograph")
        if len(self.line[0]):
            ax.plot(self.line[0], self.line[1], "r--", label="critical line")
        elif np.isfinite(self.kkrit) and self.kkrit > 0:
            ax.plot([-1 / self.kkrit], [0], "r+", markersize=12, label="-1/Kkrit")
        ax.set_xlabel("X(w) = Re W(jw)")
        ax.set_ylabel("Y(w) = w Im W(jw)")
        ax.set_title(f"Popov: Kkrit = {self.kkrit:.5g}")
        ax.legend()
        return ax


def popov(scheme, block=0, range=None):  # noqa: A002 - the option's name
    """Popov's critical gain of the loop of one nonlinear block; ``range=(w begin, w end, step)``
    also tabulates the modified hodograph with the critical line."""
    return Popov(_session_of(scheme).popov(int(block), range))


_METHODS = ["poisk2", "poisk4", "nelder-mead", "hooke-jeeves", "gradient", "coordinate-down"]


class Optimization(_Result):
    """A search's outcome: ``names`` of the parameters, ``start`` and ``best`` values, ``value``
    (the best criterion), ``evaluations``, ``end`` ("converged", "budget", "stopped"),
    ``history`` [(evaluations, value)] of each improvement. The scheme keeps the best point."""

    def __init__(self, d):
        for key in ("names", "start", "best", "value", "evaluations", "end", "history",
                    "history_points", "failed_trials", "failures"):
            setattr(self, key, d[key])

    def plot(self, ax=None):
        ax = _plotting.axes(ax)
        if self.history:
            e, v = zip(*self.history)
            ax.step(e, v, where="post", marker="o")
        ax.set_xlabel("evaluations")
        ax.set_ylabel("criterion")
        ax.set_title("Optimization: best criterion")
        return ax


def optimize(scheme, criterion, method, marks, limitation=None, tau=None, step=None, time=None,
             entry=None, range=None):  # noqa: A002
    """Moves the marked parameters (``marks=[(3, "k"), ...]``) by a search method until the
    criterion is smallest, as ``veltan-cli optimize`` does.

    ``criterion``: 0 Integral(e^2), 1 Int(e^2+tau^2(de/dt)^2), 2 Maximum, 3 T1max, 4
    Integral(x^2), 6 the largest A(w), or a formula string (the user criterion, e.g.
    ``"e^2+0.1*(a*e)^2"``). ``method``: 0..5 or "poisk2", "poisk4", "nelder-mead",
    "hooke-jeeves", "gradient", "coordinate-down".
    """
    session = _session_of(scheme)
    if isinstance(criterion, str):
        number, formula = 5, criterion
    else:
        number, formula = int(criterion), ""
        if number == 5 or not 0 <= number <= 6:
            raise Error("criterion needs 0..4, 6 or the user criterion's formula")
    if isinstance(method, str) and method.isdigit():
        method = int(method)
    if isinstance(method, str):
        if method not in _METHODS:
            raise Error("method needs 0..5 or one of " + ", ".join(_METHODS))
        method = _METHODS.index(method)
    marks = [(int(b), str(n)) for b, n in marks]
    return Optimization(session.optimize(number, formula, int(method), marks, limitation, tau,
                                         step, time, int(entry or 0), range))


class Tuning(_Result):
    """A regulator tuned for the oscillation index M: for P ``kr`` (None when M does not limit
    the gain); for PI and PID the table ``ti``, ``kr_ti`` (NaN where unlimited) and ``chosen``
    (Ti, Kr) by the tangent from the origin."""

    def __init__(self, d):
        for key in ("kr", "limited", "ti", "kr_ti", "chosen", "memo", "curves"):
            setattr(self, key, d[key])

    def plot(self, ax=None):
        ax = _plotting.axes(ax)
        for caption, x, y in self.curves:
            ax.plot(x, y, label=caption.strip())
        ax.set_title("Regulator tuning")
        if self.curves:
            ax.legend()
        return ax


_TYPES = {"P": 1, "PI": 2, "PID": 3, 1: 1, 2: 2, 3: 3}


def tune(plant, type, entry=None, M=None, range=None, ti=None, alpha=None):  # noqa: A002
    """Tunes a P, PI or PID regulator (``type``) of the plant for the oscillation index ``M``
    (default 1.41). ``plant`` is a scheme (with ``entry``, composed to its
    frequency-characteristics block) or a transfer function. ``range=(w begin, w end, step)``,
    ``ti=(begin, end, step)`` of the integral times, ``alpha`` (PID: Td = alpha Ti)."""
    from ._scheme import Scheme

    if type not in _TYPES:
        raise Error("type needs 'P', 'PI' or 'PID'")
    if isinstance(plant, Scheme):
        session, n, d = plant._session, None, None
        if not entry:
            raise Error("a scheme needs entry=K")
    else:
        session = new_session()
        session.new_probe_scheme()
        n, d = _typed(plant)
    return Tuning(session.tune(_TYPES[type], int(entry or 0), n, d, M, alpha, range, ti))


class Regulator(_Result):
    """A regulator k (1 + 1/(ti s) + td s): ``type`` (1 P, 2 PI, 3 PID), ``k``, ``ti``, ``td`` and
    its transfer function ``W``."""

    def __init__(self, d):
        self.type = d["type"]
        self.k, self.ti, self.td = d["k"], d["ti"], d["td"]
        self.W = TransferFunction(descending(d["num"]), descending(d["den"]))

    def plot(self, ax=None):
        return self.W.plot(ax=ax)


class Synthesis(_Result):
    """The two regulators of a cascade: ``rg1`` (outer) and ``rg2`` (inner), and ``notes`` on
    plant terms the rule leaves out."""

    def __init__(self, d):
        self.rg1 = Regulator(d["rg1"])
        self.rg2 = Regulator(d["rg2"])
        self.notes = d["notes"]

    def plot(self, ax=None):
        ax = _plotting.axes(ax)
        labels = ["k", "ti", "td"]
        x = np.arange(3)
        ax.bar(x - 0.2, [self.rg1.k, self.rg1.ti, self.rg1.td], 0.4, label="RG1")
        ax.bar(x + 0.2, [self.rg2.k, self.rg2.ti, self.rg2.td], 0.4, label="RG2")
        ax.set_xticks(x, labels)
        ax.set_title("Synthesized regulators")
        ax.legend()
        return ax


def synthesize(w1, w3, types):
    """The regulators RG1 (outer) and RG2 (inner) of a cascade around the plant parts W1 (inner)
    and W3 (outer), transfer functions with descending coefficients; ``types=("PI", "P")``."""
    W1, W3 = _tf(w1), _tf(w3)
    try:
        t1, t2 = (_TYPES[t] for t in types)
    except (KeyError, TypeError, ValueError):
        raise Error("types needs two of 'P', 'PI', 'PID'") from None
    return Synthesis(_veltan.synthesize(ascending(W1.num), ascending(W1.den), ascending(W3.num),
                                        ascending(W3.den), t1, t2))
