"""Every result draws itself headless and draws the data it was given."""

import numpy as np
import pytest

import veltan
from veltan import analysis
from conftest import example


def curves_of(ax):
    return [(line.get_xdata(), line.get_ydata()) for line in ax.get_lines()]


def test_a_run_draws_its_curves():
    run = veltan.open(example("closed-loop.shm")).simulate(step=0.01, time=5)
    ax = run.plot()
    drawn = curves_of(ax)
    for key, y in run.curves.items():
        assert any(np.array_equal(dy, y) and np.array_equal(dx, run.x[key]) for dx, dy in drawn)


def test_a_transfer_function_draws_bode_and_nyquist():
    W = veltan.tf([2], [1, 3, 2, 0])
    ax = W.plot()
    (w, db), = curves_of(ax)[:1]
    assert np.allclose(db, analysis.frequency(W, w).db)
    phase = ax.phase_axes.get_lines()[0].get_ydata()
    assert np.allclose(phase, np.degrees(np.unwrap(analysis.frequency(W, w).Fi)))
    assert ax.get_xscale() == "log"
    assert any("pm" in t.get_text() for t in ax.phase_axes.get_legend().get_texts())
    w = np.logspace(-1, 1, 30)
    ax = W.nyquist(w=w)
    xs, ys = curves_of(ax)[0]
    response = analysis.frequency(W, w)
    assert np.array_equal(xs, response.Re) and np.array_equal(ys, response.Im)
    assert any(np.array_equal(x, [-1]) for x, _ in curves_of(ax))


def test_analysis_results_draw_themselves():
    W = veltan.tf([1, 2], [1, 4, 6, 4, 1])
    r = analysis.roots(W.den)
    x, y = curves_of(r.plot())[0]
    assert np.array_equal(x, r.real) and np.array_equal(y, r.imag)
    m = analysis.mikhailov(W, w_range=(0, 3, 0.01))
    x, y = curves_of(m.plot())[0]
    assert np.array_equal(x, m.hodograph()[0])
    for result in (analysis.routh(W), analysis.hurwitz(W), analysis.margins(W),
                   analysis.error_coefficients(W, 3), analysis.square_functional(W.den),
                   analysis.synthesize(veltan.tf([2], [3, 1]), veltan.tf([1], [1, 2, 1]), ("PI", "P")),
                   analysis.tune(veltan.tf([1], [1, 1, 0]), "PI", ti=(5, 25, 5), M=1.3,
                                 range=(0, 10, 0.01))):
        assert result.plot() is not None


def test_a_study_draws_a_line_a_map_or_a_histogram():
    loop = example("closed-loop.shm")
    one = veltan.sweep(loop, {(3, "K"): [0.5, 1, 2]}, measure="final", workers=1, progress=False,
                       step=0.01, time=5)
    x, y = curves_of(one.plot())[0]
    assert np.array_equal(x, one["3:K"]) and np.array_equal(y, one["final"])
    two = veltan.sweep(loop, {(3, "K"): [0.5, 1], (3, "T"): [0.5, 1]}, measure="max", workers=1,
                       progress=False, step=0.01, time=5)
    ax = two.plot()
    assert ax.collections and np.array(ax.collections[0].get_array()).size == 4
    mc = veltan.monte_carlo(loop, {(3, "K"): ("uniform", 0.2)}, runs=10, seed=1, measure="final",
                            workers=1, progress=False, step=0.01, time=5)
    ax = mc.plot()
    assert sum(p.get_height() for p in ax.patches) == 10
