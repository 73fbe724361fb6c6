"""No input crashes the interpreter: bad arrays, counts and values raise the package's errors."""

import threading
import _thread

import numpy as np
import pytest

import veltan
from veltan import analysis
from conftest import example

BAD_POLYNOMIALS = [[], [np.nan, 1], [np.inf], [[1, 2], [3, 4]], "abc", np.ones(400), [1e300, 1]]


@pytest.mark.parametrize("p", BAD_POLYNOMIALS, ids=repr)
def test_bad_polynomials_raise(p):
    for call in (analysis.routh, analysis.hurwitz, analysis.mikhailov, analysis.roots,
                 analysis.square_functional,
                 lambda q: analysis.margins(([1], q))):
        with pytest.raises(veltan.Error):
            call(p)


def test_bad_counts_ranges_and_shapes_raise():
    W = veltan.tf([1], [1, 2, 1])
    cases = [
        lambda: analysis.error_coefficients(W, k=-1),
        lambda: analysis.error_coefficients(W, k=10**9),
        lambda: analysis.frequency(W, np.ones((3, 3))),
        lambda: analysis.mikhailov(W, w_range=(0, 1, -0.1)),
        lambda: analysis.mikhailov(W, w_range=(0, 1e9, 1e-9)),
        lambda: analysis.tune(W, "PI", ti=(5, 1, 1)),
        lambda: analysis.tune(W, "P", M=1.0),
        lambda: analysis.tune(W, "PX"),
        lambda: analysis.synthesize(W, veltan.tf([1], np.ones(12)), ("P", "P")),
        lambda: veltan.tf([1], [0, 0]),
        lambda: analysis.margins(([1], [0])),
    ]
    for case in cases:
        with pytest.raises(veltan.Error):
            case()


def test_nan_frequencies_give_nan_not_a_crash():
    r = analysis.frequency(veltan.tf([1], [1, 1]), [np.nan, 1.0, np.inf])
    assert np.isnan(r.A[0]) and np.isfinite(r.A[1])


def test_a_huge_degree_and_a_huge_array_are_handled():
    big = np.zeros(256)
    big[0] = 1
    big[-1] = -1
    r = analysis.roots(big)  # s^255 - 1: all 255 roots on the unit circle
    assert r.size == 255 and np.allclose(np.abs(r), 1, atol=1e-6)
    w = np.linspace(0, 10, 1_000_000)
    assert analysis.frequency(veltan.tf([1], [1, 1]), w).A.size == w.size


def test_ctrl_c_stops_a_search_and_a_map():
    scheme = veltan.open(example("optimize-loop.shm"))
    for work in (lambda: analysis.optimize(scheme, 4, "nelder-mead", [(3, "k")], step=1e-4, time=200),
                 lambda: analysis.d_decomposition(scheme, x=(3, "k", 0, 5, 1500),
                                                  y=(6, "T", 0.1, 2, 1500), entry=1)):
        timer = threading.Timer(0.5, _thread.interrupt_main)
        timer.start()
        try:
            with pytest.raises(KeyboardInterrupt):
                work()
        finally:
            timer.cancel()
    assert scheme.simulate(step=0.01, time=1).end == "finished"


def test_one_scheme_refuses_a_second_call_while_it_works():
    scheme = veltan.open(example("closed-loop.shm"))
    errors = []
    started = threading.Event()

    def long_run():
        started.set()
        scheme.simulate(step=1e-5, time=200)

    thread = threading.Thread(target=long_run)
    thread.start()
    started.wait()
    try:
        for _ in range(200):
            try:
                scheme.simulate(step=0.01, time=1)
            except veltan.Error as error:
                errors.append(str(error))
                break
    finally:
        thread.join()
    assert errors and "busy" in errors[0]
