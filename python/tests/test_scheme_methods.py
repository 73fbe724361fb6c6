"""Methods on a scheme give the numbers veltan-cli prints for the same scheme."""

import csv

import numpy as np
import pytest

import veltan
from veltan import analysis
from conftest import example, lines


def numbers(text):
    return [float(v) for v in text.split()]


@pytest.mark.parametrize("name,entry", [("closed-loop.shm", 1), ("optimize-loop.shm", 1),
                                        ("optimize-loop.shm", 3)])
def test_transfer_function_is_the_one_tf_prints_in_descending_order(cli, name, entry):
    status, out = cli("tf", example(name), "--entry", entry)
    assert status == 0
    W = veltan.open(example(name)).transfer_function(entry=entry)
    n, d = numbers(lines(out, "N:")[-1]), numbers(lines(out, "D:")[-1])
    assert W.num.tolist() == np.trim_zeros(np.array(n[::-1]), "f").tolist()
    assert W.den.tolist() == np.trim_zeros(np.array(d[::-1]), "f").tolist()
    assert W(0.3j) == pytest.approx(np.polyval(n[::-1], 0.3j) / np.polyval(d[::-1], 0.3j))


def test_a_refused_composition_raises_the_systems_message():
    scheme = veltan.open(example("closed-loop.shm"))
    with pytest.raises(veltan.Error):
        scheme.transfer_function(entry=200)
    with pytest.raises(veltan.Error):
        veltan.open(example("relay-loop.shm")).transfer_function(entry=1)  # no probe


def test_d_decomposition_is_the_map_the_command_line_writes(cli, tmp_path):
    out = tmp_path / "map.csv"
    status, _ = cli("analyze", example("optimize-loop.shm"), "--entry", 1, "d-decomposition",
                    "--mark", "3:k", "--mark", "6:T", "--x-range", "0,6,12", "--y-range",
                    "0.1,2,8", "--csv", out)
    assert status == 0
    scheme = veltan.open(example("optimize-loop.shm"))
    result = analysis.d_decomposition(scheme, x=(3, "k", 0, 6, 12), y=(6, "T", 0.1, 2, 8), entry=1)
    assert result.cells.shape == (9, 13)
    with open(out) as f:
        for row in csv.DictReader(f):
            i, j = int(row["i"]), int(row["j"])
            assert result.cells[j, i] == int(row["right_roots"])
            assert result.x[i] == float(row["x"]) and result.y[j] == float(row["y"])
    assert result.stable.any() and not result.stable.all()
    ax = result.plot()
    assert np.array_equal(np.asarray(ax.collections[0].get_array()).ravel(), result.cells.ravel())
    with pytest.raises(veltan.ParameterError):
        analysis.d_decomposition(scheme, x=(3, "zz", 0, 1, 2), y=(6, "T", 0, 1, 2), entry=1)
    with pytest.raises(veltan.Error):
        analysis.d_decomposition(scheme, x=(3, "k", 0, 1, 5000), y=(6, "T", 0, 1, 5000), entry=1)


def test_harmonic_balance_matches_the_command_line(cli):
    status, out = cli("harmonic", example("relay-loop.shm"))
    assert status == 0
    expected = [numbers(line) for line in lines(out, "harmonic:")]
    h = analysis.harmonic_balance(veltan.open(example("relay-loop.shm")))
    assert [[f, a] for f, a in zip(h.frequencies, h.amplitudes)] == expected
    status, out = cli("harmonic", example("relay-loop.shm"), "--mark", "4:K", "--param-range",
                      "1,3,0.5")
    study = analysis.harmonic_balance(veltan.open(example("relay-loop.shm")), mark=(4, "K"),
                                      param_range=(1, 3, 0.5))
    rows = [numbers(line) for line in lines(out, "harmonic:")]
    assert [[v, f, a] for v, f, a in zip(study.values, study.study_frequencies,
                                         study.study_amplitudes)] == rows
    ax = study.plot()
    assert np.array_equal(ax.get_lines()[0].get_ydata(), study.study_frequencies)
    with pytest.raises(veltan.Error):
        analysis.harmonic_balance(veltan.open(example("closed-loop.shm")))


def test_popov_matches_the_command_line(cli):
    status, out = cli("popov", example("saturation-loop.shm"))
    assert status == 0
    kkrit, q = lines(out, "popov:")[0].split()
    p = analysis.popov(veltan.open(example("saturation-loop.shm")), range=(0, 10, 0.01))
    assert (p.kkrit, p.q) == (float(kkrit), float(q))
    ax = p.plot()
    assert np.array_equal(ax.get_lines()[0].get_xdata(), p.hodograph[0])


@pytest.mark.parametrize("criterion,method,extra", [
    ("0", "0", ["--entry", "1"]),
    ("e^2+0.1*(a*e)^2", "hooke-jeeves", ["--step", "0.01", "--time", "20"]),
])
def test_optimize_matches_the_command_line(cli, tmp_path, criterion, method, extra):
    saved = tmp_path / "tuned.shm"
    status, out = cli("optimize", example("optimize-loop.shm"), "--criterion", criterion,
                      "--method", method, "--mark", "3:k", *extra, "--save", saved)
    assert status == 0
    final = numbers(lines(out, "final:")[0])
    scheme = veltan.open(example("optimize-loop.shm"))
    kwargs = {"entry": 1} if criterion == "0" else {"step": 0.01, "time": 20}
    result = analysis.optimize(scheme, criterion if criterion != "0" else 0, method, [(3, "k")],
                               **kwargs)
    assert [result.evaluations, result.value, *result.best] == final
    assert [[e, v] for e, v in result.history] == [numbers(b)[:2] for b in lines(out, "best:")]
    assert scheme[3]["k"] == veltan.open(saved)[3]["k"] == result.best[0]


def test_optimize_refusals():
    scheme = veltan.open(example("optimize-loop.shm"))
    with pytest.raises(veltan.Error):
        analysis.optimize(scheme, 0, 0, [], entry=1)  # no parameter
    with pytest.raises(veltan.Error):
        analysis.optimize(scheme, "e^^2", 0, [(3, "k")])
    with pytest.raises(veltan.Error):
        analysis.optimize(scheme, 5, 0, [(3, "k")])
    with pytest.raises(veltan.Error):
        analysis.optimize(scheme, 2, "simplex", [(3, "k")])


def test_tune_on_a_scheme_composes_as_the_command_line(cli):
    status, out = cli("tune", example("optimize-loop.shm"), "--entry", 1, "--type", "P")
    t = analysis.tune(veltan.open(example("optimize-loop.shm")), "P", entry=1)
    kr = lines(out, "Kr:")
    assert kr and (kr[0] == "-" and t.kr is None or float(kr[0]) == t.kr)
