from typing import Any

import numpy as np
import numpy.typing as npt

from . import Scheme, TransferFunction

Polynomial = npt.ArrayLike | TransferFunction  # descending powers of s
TF = TransferFunction | tuple[npt.ArrayLike, npt.ArrayLike]

class Routh:
    first_column: npt.NDArray[np.float64]
    determinable: bool
    right_roots: int
    stable: bool
    memo: list[str]
    verdict: str
    def plot(self, ax: Any = ...) -> Any: ...

class Hurwitz:
    minors: npt.NDArray[np.float64]
    texts: list[str]
    verdict_word: str
    stable: bool
    memo: list[str]
    verdict: str
    def plot(self, ax: Any = ...) -> Any: ...

class Mikhailov:
    stable: bool
    x_roots: npt.NDArray[np.float64]
    y_roots: npt.NDArray[np.float64]
    memo: list[str]
    verdict: str
    w_range: tuple[float, float, float]
    def hodograph(self) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
    def plot(self, ax: Any = ...) -> Any: ...

class Roots(np.ndarray):
    by_eigenvalues: bool
    complete: bool
    def plot(self, ax: Any = ...) -> Any: ...

class FrequencyResponse:
    w: npt.NDArray[np.float64]
    W: npt.NDArray[np.complex128]
    A: npt.NDArray[np.float64]
    db: npt.NDArray[np.float64]
    Fi: npt.NDArray[np.float64]
    Re: npt.NDArray[np.float64]
    Im: npt.NDArray[np.float64]
    def plot(self, ax: Any = ..., margins: Margins | None = ...) -> Any: ...

class Margins:
    gm: float
    gm_db: float
    w_pc: float
    pm_deg: float
    w_gc: float
    dm: float
    phase_crossings: list[tuple[float, float, float]]
    gain_crossings: list[tuple[float, float, float]]
    def plot(self, ax: Any = ...) -> Any: ...

class ErrorCoefficients(np.ndarray):
    def plot(self, ax: Any = ...) -> Any: ...

class SquareFunctional(np.ndarray):
    def plot(self, ax: Any = ...) -> Any: ...

class DDecomposition:
    x: npt.NDArray[np.float64]
    y: npt.NDArray[np.float64]
    cells: npt.NDArray[np.int32]
    x_name: str
    y_name: str
    complete: bool
    @property
    def stable(self) -> npt.NDArray[np.bool_]: ...
    def plot(self, ax: Any = ...) -> Any: ...

class HarmonicBalance:
    frequencies: npt.NDArray[np.float64]
    amplitudes: npt.NDArray[np.float64]
    frequency: float
    amplitude: float
    text: str
    parameter: str
    values: npt.NDArray[np.float64]
    study_frequencies: npt.NDArray[np.float64]
    study_amplitudes: npt.NDArray[np.float64]
    asymmetric_relay: bool
    def plot(self, ax: Any = ...) -> Any: ...

class Popov:
    unbounded: bool
    kkrit: float
    q: float
    text: str
    def plot(self, ax: Any = ...) -> Any: ...

class Optimization:
    names: list[str]
    start: npt.NDArray[np.float64]
    best: npt.NDArray[np.float64]
    value: float
    evaluations: int
    end: str
    history: list[tuple[int, float]]
    def plot(self, ax: Any = ...) -> Any: ...

class Tuning:
    kr: float | None
    limited: bool
    ti: npt.NDArray[np.float64]
    kr_ti: npt.NDArray[np.float64]
    chosen: tuple[float, float] | None
    memo: list[str]
    def plot(self, ax: Any = ...) -> Any: ...

class Regulator:
    type: int
    k: float
    ti: float
    td: float
    W: TransferFunction
    def plot(self, ax: Any = ...) -> Any: ...

class Synthesis:
    rg1: Regulator
    rg2: Regulator
    notes: list[str]
    def plot(self, ax: Any = ...) -> Any: ...

def routh(p: Polynomial) -> Routh: ...
def hurwitz(p: Polynomial) -> Hurwitz: ...
def mikhailov(p: Polynomial, w_range: tuple[float, float, float] = ...) -> Mikhailov: ...
def roots(p: Polynomial) -> Roots: ...
def frequency(W: TF, w: npt.ArrayLike) -> FrequencyResponse: ...
def margins(W: TF) -> Margins: ...
def error_coefficients(W: TF, k: int = ...) -> ErrorCoefficients: ...
def square_functional(p: Polynomial) -> SquareFunctional: ...
def d_decomposition(scheme: Scheme, x: tuple[int, str, float, float, int],
                    y: tuple[int, str, float, float, int], entry: int | None = ...,
                    W: TF | None = ...) -> DDecomposition: ...
def harmonic_balance(scheme: Scheme, block: int = ..., mark: tuple[int, str] | None = ...,
                     param_range: tuple[float, float, float] | None = ...) -> HarmonicBalance: ...
def popov(scheme: Scheme, block: int = ..., range: tuple[float, float, float] | None = ...) -> Popov: ...
def optimize(scheme: Scheme, criterion: int | str, method: int | str, marks: list[tuple[int, str]],
             limitation: float | None = ..., tau: float | None = ..., step: float | None = ...,
             time: float | None = ..., entry: int | None = ...,
             range: tuple[float, float, float] | None = ...) -> Optimization: ...
def tune(plant: Scheme | TF, type: str | int, entry: int | None = ..., M: float | None = ...,
         range: tuple[float, float, float] | None = ..., ti: tuple[float, float, float] | None = ...,
         alpha: float | None = ...) -> Tuning: ...
def synthesize(w1: TF, w3: TF, types: tuple[str | int, str | int]) -> Synthesis: ...
