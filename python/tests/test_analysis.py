"""The analysis entry points give the numbers veltan-cli prints for the same transfer function."""

import csv
import math

import numpy as np
import pytest

import veltan
from veltan import analysis
from conftest import example, lines


def typed(W):
    """The --tf text of W: ascending coefficients, as the command line takes them."""
    return " ".join(repr(float(c)) for c in W.num[::-1]) + ";" + " ".join(
        repr(float(c)) for c in W.den[::-1])


def read_csv(path):
    with open(path) as f:
        return list(csv.DictReader(f))


PLANTS = [
    veltan.tf([2], [1, 3, 2, 0]),
    veltan.tf([1], [1, 3, 3, 1]),
    veltan.tf([10, 1], [0.5, 1.5, 1, 0]),
    veltan.tf([1, 2], [1, -1, 4, 2]),
]


@pytest.mark.parametrize("W", PLANTS, ids=str)
def test_criteria_memos_match_the_command_line(cli, W):
    for method, result in (("routh", analysis.routh(W)), ("hurwitz", analysis.hurwitz(W)),
                           ("mikhailov", analysis.mikhailov(W))):
        status, out = cli("--language", "en", "analyze", "--tf", typed(W), method)
        memo = lines(out, "memo:")
        # The coefficient lists come first; the method's own memo lines end the memo.
        assert result.memo and memo[-len(result.memo):] == [m.strip() for m in result.memo]
        assert lines(out, "notice:")[-1] == result.verdict.strip()


def test_routh_and_hurwitz_agree_on_the_right_roots():
    cases = [([1, 3, 3, 1], 0), ([1, -1, 4, 2], 2), ([1, 2, 3, 4, 5], 2)]
    for den, right in cases:
        r = analysis.routh(den)
        assert r.right_roots == right
        assert r.stable == (right == 0)
        assert analysis.hurwitz(den).stable == (right == 0)
        assert int(np.sum(analysis.roots(den).real > 0)) == right


def test_roots_match_the_command_line(cli, tmp_path):
    W = veltan.tf([1, 5, 6], [1, 6, 11, 6, 0])
    out_csv = tmp_path / "roots.csv"
    cli("analyze", "--tf", typed(W), "roots-d", "--csv", out_csv)
    rows = [r for r in read_csv(out_csv) if r["curve"] == "2"]
    r = analysis.roots(W.den)
    assert np.iscomplexobj(r)
    assert r.real.tolist() == [float(row["x"]) for row in rows]
    assert r.imag.tolist() == [float(row["y"]) for row in rows]
    assert sorted(np.round(W.poles().real, 9)) == [-3, -2, -1, 0]
    assert sorted(np.round(W.zeros().real, 9)) == [-3, -2]


@pytest.mark.parametrize("method,field", [("A", "A"), ("20lgA", "db"), ("Fi", "Fi"),
                                          ("Re", "Re"), ("Im", "Im"), ("W", "W")])
def test_frequency_characteristics_match_the_command_line(cli, tmp_path, method, field):
    W = PLANTS[0]
    out_csv = tmp_path / "f.csv"
    cli("analyze", "--tf", typed(W), method, "--log-range", "0.01,100,50", "--csv", out_csv)
    rows = read_csv(out_csv)
    w = np.logspace(-2, 2, 50)
    if field != "W":
        w = np.array([float(r["x"]) for r in rows])  # the command's own grid
    response = analysis.frequency(W, w)
    if field == "W":
        assert np.allclose([float(r["x"]) for r in rows], response.Re, rtol=1e-9)
        assert np.allclose([float(r["y"]) for r in rows], response.Im, rtol=1e-9)
    else:
        # The command writes 6-byte reals (its grid too): equal to their precision.
        assert np.allclose([float(r["y"]) for r in rows], getattr(response, field), rtol=1e-10)
    # W(jw) itself agrees with evaluating the polynomials.
    assert np.allclose(response.W, W(1j * w), rtol=1e-9)


def test_frequency_marks_what_does_not_exist():
    response = analysis.frequency(veltan.tf([1], [1, 0, 1]), [0.5, 1.0, 2.0])
    assert math.isnan(response.A[1]) and math.isnan(response.db[1])
    assert np.isfinite(response.A[[0, 2]]).all()


@pytest.mark.parametrize("W", PLANTS[:3], ids=str)
def test_margins_match_the_command_line(cli, tmp_path, W):
    status, out = cli("analyze", "--tf", typed(W), "margins")
    assert status == 0
    fields = dict(item.split("=") for item in lines(out, "margins:")[0].split())
    m = analysis.margins(W)
    for key in ("gm", "gm_db", "w_pc", "pm_deg", "w_gc", "dm"):
        expected = float(fields[key])
        got = getattr(m, key)
        if math.isnan(expected):
            assert math.isnan(got)
        else:
            assert got == pytest.approx(expected, rel=1e-9, abs=1e-12), key
    # Every crossing but the two named ones has a line of its own.
    named = (m.phase_crossings != []) + (m.gain_crossings != [])
    assert len(m.phase_crossings) + len(m.gain_crossings) - named == len(lines(out, "crossing:"))


def test_margins_of_a_known_loop():
    # 2 / (s (s+1)(s+2)): phase crossover at sqrt(2), gain margin 3.
    m = analysis.margins(veltan.tf([2], [1, 3, 2, 0]))
    assert m.w_pc == pytest.approx(math.sqrt(2))
    assert m.gm == pytest.approx(3)
    assert 0 < m.pm_deg < 90


def test_error_coefficients_and_square_functional():
    # W = 1/(s+1) = 1 - s + s^2 - ...: Ci = i! qi.
    assert analysis.error_coefficients(veltan.tf([1], [1, 1]), k=3).tolist() == pytest.approx(
        [1, -1, 2, -6])
    with pytest.raises(veltan.Error):
        analysis.error_coefficients(veltan.tf([1], [1, 0]))  # D(0) = 0
    with pytest.raises(veltan.Error):
        analysis.error_coefficients(veltan.tf([1], [1, 1]), k=-1)
    # D = s + 1: T1^2 = 1 (a0 = 1); D = s^2 + 2s + 1: D(s)D(-s) = 1 - 2s^2 + s^4.
    assert analysis.square_functional([1, 1]).tolist() == pytest.approx([1])
    assert analysis.square_functional([1, 2, 1]).tolist() == pytest.approx([2, 1])


def test_transfer_function_arithmetic_is_in_descending_order():
    W = veltan.tf([1], [1, 1])
    loop = (W * 2).feedback()
    assert loop.num.tolist() == [2]
    assert loop.den.tolist() == [1, 3]
    assert (W + W).num.tolist() == [2, 2]
    assert W(0) == 1
    assert veltan.tf([0, 0, 1], [0, 1, 2]).num.tolist() == [1]


def test_synthesize_matches_the_command_line(cli):
    status, out = cli("synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "PI,P")
    assert status == 0
    rg1 = [float(v) for v in lines(out, "RG1:")[0].split()]
    rg2 = [float(v) for v in lines(out, "RG2:")[0].split()]
    s = analysis.synthesize(veltan.tf([2], [3, 1]), veltan.tf([1], [1, 2, 1]), ("PI", "P"))
    assert [s.rg1.k, s.rg1.ti, s.rg1.td] == rg1
    assert [s.rg2.k, s.rg2.ti, s.rg2.td] == rg2
    with pytest.raises(veltan.Error):
        analysis.synthesize(veltan.tf([2], [3, 1]), veltan.tf([1], [1, 2, 1]), ("PX", "P"))


@pytest.mark.parametrize("kind", ["P", "PI", "PID"])
def test_tune_matches_the_command_line(cli, kind):
    W = veltan.tf([1], [1, 3, 3, 1])
    args = ["tune", "--tf", typed(W), "--type", kind, "--M", "1.3", "--range", "0,10,0.01"]
    if kind != "P":
        args += ["--ti", "1,10,1"]
    status, out = cli(*args)
    assert status == 0
    t = analysis.tune(W, kind, M=1.3, range=(0, 10, 0.01), ti=None if kind == "P" else (1, 10, 1))
    if kind == "P":
        assert lines(out, "Kr:")[0] == ("-" if t.kr is None else repr(t.kr)) or float(
            lines(out, "Kr:")[0]) == t.kr
    else:
        table = [line.split() for line in lines(out, "Ti,Kr:")]
        assert [float(r[0]) for r in table] == t.ti.tolist()
        assert [math.nan if r[1] == "-" else float(r[1]) for r in table] == pytest.approx(
            t.kr_ti.tolist(), nan_ok=True)
        chosen = lines(out, "chosen:")
        if chosen:
            assert tuple(float(v) for v in chosen[0].split()) == t.chosen
