"""VELTAN from Python: open a scheme, simulate it, compose and analyse its transfer functions,
optimize, tune and synthesize, and run parameter studies locally or on a Dask cluster.

Every polynomial the package takes or gives is an array of coefficients in **descending** powers
of s, as numpy, Octave and python-control write them.

    >>> import veltan
    >>> scheme = veltan.open("data/examples/closed-loop.shm")
    >>> run = scheme.simulate(step=0.01, time=10)
    >>> W = scheme.transfer_function(entry=1)
    >>> veltan.analysis.margins(W)

``veltan.language = "en" | "ru" | "ro"`` chooses the language of messages and block names.
"""

import sys as _sys
import types as _types

from . import _veltan
from ._errors import Error, FileError, ParameterError, StudyError
from ._scheme import Block, Parameters, Run, Scheme, StepInfo, open
from ._tf import TransferFunction, tf
from . import analysis
from .studies import monte_carlo, sweep

__version__ = "0.1"

__all__ = [
    "open", "tf", "Scheme", "Block", "Parameters", "Run", "StepInfo", "TransferFunction",
    "analysis", "sweep", "monte_carlo", "Error", "ParameterError", "FileError", "StudyError",
    "language",
]

_language = "en"
_veltan.set_language(_language)


class _Module(_types.ModuleType):
    @property
    def language(self):
        """The language of messages and block names: "en", "ru" or "ro"."""
        return _language

    @language.setter
    def language(self, code):
        global _language
        if not isinstance(code, str) or code.lower() not in ("en", "ru", "ro"):
            raise ValueError(f"language needs 'en', 'ru' or 'ro', not {code!r}")
        _veltan.set_language(code.lower())
        _language = code.lower()


_sys.modules[__name__].__class__ = _Module
