"""Transfer functions W(s) = N(s)/D(s) with coefficients in descending powers of s."""

import numpy as np

from . import _plotting, _veltan
from ._errors import Error


def _descending(values, what):
    try:
        a = np.atleast_1d(np.asarray(values, dtype=float))
    except (TypeError, ValueError) as error:
        raise Error(f"{what} needs numbers: {error}") from None
    if a.ndim != 1 or a.size == 0:
        raise Error(f"{what} needs a one-dimensional, non-empty array of coefficients")
    if not np.all(np.isfinite(a)):
        raise Error(f"{what} has a coefficient that is not a finite number")
    nz = np.flatnonzero(a)
    return a[nz[0]:].copy() if nz.size else a[-1:].copy()


def ascending(descending):
    """The engine's order (ascending powers) of a descending coefficient array."""
    return np.ascontiguousarray(np.asarray(descending, dtype=float)[::-1])


def descending(ascending_values):
    """Descending coefficients of the engine's ascending ones, leading zeros dropped."""
    return _descending(np.asarray(ascending_values, dtype=float)[::-1], "polynomial")


def polynomial(p):
    """A descending coefficient array of a polynomial given as an array or a transfer function's
    denominator."""
    if isinstance(p, TransferFunction):
        return p.den
    return _descending(p, "polynomial")


class TransferFunction:
    """W(s) = N(s)/D(s).

    ``num`` and ``den`` are numpy arrays of coefficients in **descending** powers of s (as numpy,
    Octave and python-control write them): ``tf([2], [1, 3, 2])`` is 2/(s^2 + 3s + 2). Calling
    the object evaluates W at s (a number or an array, complex allowed).
    """

    def __init__(self, num, den, probe=None):
        self.num = _descending(num, "num")
        self.den = _descending(den, "den")
        if not np.any(self.den):
            raise Error("The denominator is zero")
        self.probe = probe

    def __repr__(self):
        return f"TransferFunction(num={self.num.tolist()}, den={self.den.tolist()})"

    def __call__(self, s):
        s = np.asarray(s, dtype=complex)
        return np.polyval(self.num, s) / np.polyval(self.den, s)

    # --- composition -----------------------------------------------------------------------
    @staticmethod
    def _of(other):
        if isinstance(other, TransferFunction):
            return other
        return TransferFunction([float(other)], [1.0])

    def __mul__(self, other):
        o = self._of(other)
        return TransferFunction(np.polymul(self.num, o.num), np.polymul(self.den, o.den))

    __rmul__ = __mul__

    def __add__(self, other):
        o = self._of(other)
        return TransferFunction(np.polyadd(np.polymul(self.num, o.den), np.polymul(o.num, self.den)),
                                np.polymul(self.den, o.den))

    __radd__ = __add__

    def __neg__(self):
        return TransferFunction(-self.num, self.den)

    def __sub__(self, other):
        return self + (-self._of(other))

    def feedback(self, other=1.0, sign=-1):
        """The closed loop W / (1 - sign W H): negative feedback through H by default."""
        h = self._of(other)
        num = np.polymul(self.num, h.den)
        den = np.polyadd(np.polymul(self.den, h.den), -sign * np.polymul(self.num, h.num))
        return TransferFunction(num, den)

    # --- analysis ------------------------------------------------------------------------------
    def poles(self):
        from . import analysis

        return analysis.roots(self.den)

    def zeros(self):
        from . import analysis

        return analysis.roots(self.num)

    def frequency(self, w):
        from . import analysis

        return analysis.frequency(self, w)

    def margins(self):
        from . import analysis

        return analysis.margins(self)

    # --- pictures ------------------------------------------------------------------------------
    def _grid(self, w):
        if w is not None:
            return np.asarray(w, dtype=float)
        try:
            return np.asarray(_veltan.margins_grid(ascending(self.num), ascending(self.den), 400))
        except Error:
            return np.logspace(-2, 2, 400)

    def plot(self, ax=None, w=None):
        """The Bode diagram: 20 lg A and the phase in degrees against a logarithmic frequency
        axis, the margins marked where they exist. Returns the magnitude axes (the phase axes is
        ``ax.phase_axes``)."""
        from . import analysis

        w = self._grid(w)
        response = analysis.frequency(self, w)
        try:
            margins = analysis.margins(self)
        except Error:
            margins = None
        return response.plot(ax=ax, margins=margins)

    def nyquist(self, ax=None, w=None):
        """The Nyquist plot of W(jw) with the point (-1, j0); returns the axes."""
        from . import analysis

        w = self._grid(w)
        response = analysis.frequency(self, w)
        ax = _plotting.axes(ax)
        ax.plot(response.Re, response.Im, label="W(jw)")
        ax.plot(response.Re, -response.Im, linestyle=":", color="grey")
        ax.plot([-1], [0], "r+", markersize=12, label="(-1, j0)")
        ax.axhline(0, color="grey", linewidth=0.5)
        ax.axvline(0, color="grey", linewidth=0.5)
        ax.set_xlabel("Re W(jw)")
        ax.set_ylabel("Im W(jw)")
        ax.set_title("Nyquist")
        ax.legend()
        return ax


def tf(num, den):
    """A transfer function from its numerator and denominator, coefficients in **descending**
    powers of s: ``veltan.tf([1], [1, 3, 3, 1])`` is 1/(s+1)^3."""
    return TransferFunction(num, den)
