/*
 * Finds the stability margins of an open loop W(s) = N(s)/D(s) and builds the Methods window's
 * memo and plots from them. N(jw) and D(jw) are split into even and odd parts in x = w^2, which
 * gives one polynomial in x whose roots are the phase crossings and another whose roots are the
 * gain crossings. Those roots come from AllRoots, an Aberth iteration over all complex roots, and
 * NonNegativeRealRoots then keeps only the real, non-negative ones and polishes them.
 * ComputeStabilityMargins fills StabilityMargins. MarginsMethod then uses it, together with
 * MarginsFrequencyGrid, to write the memo and to sample the Bode and Nyquist curves.
 */
#include "analysis/StabilityMargins.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>


namespace veltan {

namespace {

using Complex = std::complex<Extended>;
using Coefficients = std::vector<Extended>;  // ascending powers

constexpr Extended kPi = 3.1415926535897932385L;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Coefficients are kept in ascending powers. Zero high-order coefficients are dropped, but at
// least one element always stays, so a zero polynomial becomes {0} and the later code never sees
// an empty vector.
Coefficients FromPolynomial(const Polynomial& p) {
  Coefficients c;
  for (const Real48& v : p.coef) c.push_back(Extended(v));
  while (c.size() > 1 && c.back() == 0) c.pop_back();
  if (c.empty()) c.push_back(0);
  return c;
}

bool IsZero(const Coefficients& c) {
  return std::all_of(c.begin(), c.end(), [](Extended v) { return v == 0; });
}

// Horner's scheme from the highest power down, evaluated at a complex point.
Complex EvaluateAt(const Coefficients& c, Complex s) {
  Complex acc = 0;
  for (auto i = c.size(); i-- > 0;) acc = acc * s + c[i];
  return acc;
}

Extended Evaluate(const Coefficients& c, Extended x) {
  Extended acc = 0;
  for (auto i = c.size(); i-- > 0;) acc = acc * x + c[i];
  return acc;
}

// Sum of |c_i| x^i: the scale against which a value of the polynomial counts as 0.
Extended Magnitude(const Coefficients& c, Extended x) {
  // For a real x >= 0 this sum bounds |p(x)|, and it also bounds |p(jw)| for w >= 0, so it gives a
  // relative zero test for both kinds of argument.
  Extended acc = 0;
  for (auto i = c.size(); i-- > 0;) acc = acc * x + std::fabs(c[i]);
  return acc;
}

// Plain convolution of the coefficients. It needs both inputs non-empty, which FromPolynomial and
// SplitInSquares guarantee.
Coefficients Multiply(const Coefficients& a, const Coefficients& b) {
  Coefficients c(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  return c;
}

// Returns a + factor·b, with a padded to the longer length first.
Coefficients Add(Coefficients a, const Coefficients& b, Extended factor = 1) {
  if (a.size() < b.size()) a.resize(b.size(), 0);
  for (size_t i = 0; i < b.size(); ++i) a[i] += factor * b[i];
  return a;
}

Coefficients ShiftUp(Coefficients a) {  // times x
  a.insert(a.begin(), 0);
  return a;
}

// p(jw) = u(x) + j w v(x) with x = w^2.
void SplitInSquares(const Coefficients& p, Coefficients& u, Coefficients& v) {
  // Since (jw)^(2k) = (-1)^k x^k and (jw)^(2k+1) = jw (-1)^k x^k, even coefficients go to u and
  // odd ones to v, each with alternating sign. For example, 1 + 2s + 3s^2 + 4s^3 gives u = [1, -3]
  // and v = [2, -4].
  u.assign(1, 0);
  v.assign(1, 0);
  for (size_t i = 0; i < p.size(); ++i) {
    const Extended sign = (i / 2) % 2 == 0 ? 1 : -1;
    Coefficients& target = i % 2 == 0 ? u : v;
    const size_t k = i / 2;
    if (target.size() <= k) target.resize(k + 1, 0);
    target[k] = sign * p[i];
  }
}

// Every root of c (complex), by Aberth's simultaneous iteration. Zero leading coefficients are
// dropped first and roots at 0 come out exactly.
std::vector<Complex> AllRoots(Coefficients c) {
  while (c.size() > 1 && c.back() == 0) c.pop_back();
  std::vector<Complex> roots;
  // Each zero low-order coefficient is one root at s = 0. These are taken out before the
  // iteration, and at least one coefficient is always left.
  size_t zeros = 0;
  while (zeros + 1 < c.size() && c[zeros] == 0) ++zeros;
  roots.assign(zeros, Complex(0));
  c.erase(c.begin(), c.begin() + static_cast<long>(zeros));
  const size_t n = c.size() - 1;
  // A constant that remains has no roots other than the zeros already counted.
  if (n == 0) return roots;
  // Monic, and scaled so that the roots are of order 1.
  const Extended lead = c.back();
  for (Extended& v : c) v /= lead;
  // For a monic polynomial, |c0| is the product of the root moduli, so radius is their geometric
  // mean. The scale falls back to 1 when that mean is not finite.
  const Extended radius = std::pow(std::fabs(c[0]), Extended(1) / n);
  const Extended scale = radius > 0 && std::isfinite(radius) ? radius : 1;
  // Substituting s = scale·t and dividing by scale^n keeps the polynomial monic, and its roots in
  // t are of order 1.
  for (size_t i = 0; i <= n; ++i) c[i] /= std::pow(scale, Extended(n - i));
  Coefficients derivative(n, 0);
  for (size_t i = 1; i <= n; ++i) derivative[i - 1] = c[i] * Extended(i);
  std::vector<Complex> z(n);
  // The starting points are spread evenly on the unit circle, where the scaled roots are expected,
  // and rotated away from angle 0.
  for (size_t i = 0; i < n; ++i)
    z[i] = std::polar(Extended(1), 2 * kPi * (Extended(i) + 0.25L) / Extended(n) + 0.4L);
  // The iteration stops after at most 2000 sweeps, or earlier once every relative step falls below
  // 1e-17.
  for (int iteration = 0; iteration < 2000; ++iteration) {
    Extended largest = 0;
    for (size_t i = 0; i < n; ++i) {
      const Complex value = EvaluateAt(c, z[i]), slope = EvaluateAt(derivative, z[i]);
      // An estimate that is an exact root is left where it is.
      if (value == Complex(0)) continue;
      // When the derivative vanishes, a small fixed ratio stands in for value/slope, which avoids
      // dividing by zero.
      const Complex ratio = slope == Complex(0) ? Complex(1e-3L) : value / slope;
      Complex sum = 0;
      for (size_t j = 0; j < n; ++j)
        if (j != i) sum += Extended(1) / (z[i] - z[j]);
      // The Aberth correction: the Newton ratio is deflated by the repulsion from all the other
      // current estimates.
      const Complex step = ratio / (Extended(1) - ratio * sum);
      // A non-finite step is skipped, so the estimate keeps its previous value for this sweep.
      if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) continue;
      z[i] -= step;
      largest = std::max(largest, std::abs(step) / std::max(Extended(1), std::abs(z[i])));
    }
    if (largest < 1e-17L) break;
  }
  // Undoes the scaling, so the roots are returned in the original variable.
  for (const Complex& root : z) roots.push_back(root * scale);
  return roots;
}

// The non-negative real roots of c, polished by Newton's steps, ascending and without repeats.
std::vector<Extended> NonNegativeRealRoots(const Coefficients& c) {
  std::vector<Extended> found;
  if (IsZero(c)) return found;
  // The derivative has at least one coefficient, so a constant polynomial gets slope {0}.
  Coefficients slope(std::max<size_t>(c.size() - 1, 1), 0);
  for (size_t i = 1; i < c.size(); ++i) slope[i - 1] = c[i] * Extended(i);
  for (const Complex& root : AllRoots(c)) {
    const Extended size = std::abs(root);
    // Only roots whose imaginary part is tiny relative to their modulus count as real.
    if (std::fabs(root.imag()) > 1e-6L * std::max(size, Extended(1e-30L))) continue;
    Extended x = root.real();
    // Roots that are only slightly negative pass here and are clamped to 0 below. Clearly negative
    // roots are dropped.
    if (x < -1e-9L * std::max(Extended(1), size)) continue;
    // At most 8 Newton steps are taken. Polishing stops on a step larger than 1e-3 relative, since
    // such a step would leave this root.
    for (int k = 0; k < 8 && x > 0; ++k) {
      const Extended d = Evaluate(slope, x);
      if (d == 0) break;
      const Extended next = x - Evaluate(c, x) / d;
      if (!std::isfinite(next) || std::fabs(next - x) > 1e-3L * std::max(std::fabs(x), 1e-30L))
        break;
      x = next;
    }
    // A nearly real pair whose polished root does not make the polynomial vanish is complex.
    if (std::fabs(Evaluate(c, std::max(x, Extended(0)))) >
        1e-9L * Magnitude(c, std::max(x, Extended(0))))
      continue;
    found.push_back(std::max(x, Extended(0)));
  }
  std::sort(found.begin(), found.end());
  // Sorted roots closer than 1e-9 relative to each other are merged. For example, 2 and 2 + 1e-10
  // leave only 2.
  std::vector<Extended> distinct;
  for (const Extended x : found)
    if (distinct.empty() || x - distinct.back() > 1e-9L * std::max(x, Extended(1e-12L)))
      distinct.push_back(x);
  return distinct;
}

// The open loop in ascending coefficients. At(w) is W(jw).
struct OpenLoop {
  Coefficients n, d;
  Complex At(Extended w) const {
    return EvaluateAt(n, Complex(0, w)) / EvaluateAt(d, Complex(0, w));
  }
  // D(jw) vanishes there (to its own scale): W has a pole on the imaginary axis.
  bool PoleAt(Extended w) const {
    // D(jw) counts as zero when it is within 1e-12 of the bound given by Magnitude(d, w).
    return std::abs(EvaluateAt(d, Complex(0, w))) <= 1e-12L * Magnitude(d, w);
  }
};

// arg W in degrees, plus 180, taken in (-180, 180]: W = 1 has the margin 180.
Extended PhaseMarginOf(Complex w) {
  // atan2 gives arg W in degrees, and the fmod maps arg + 180 into (-180, 180]. Examples: W = -1
  // gives 0, W = 1 gives 180, and W = j (90 deg) gives -90.
  const Extended degrees = std::atan2(w.imag(), w.real()) * 180 / kPi;
  Extended margin = std::fmod(degrees + 360, Extended(360)) - 180;
  if (margin <= -180) margin += 360;
  return margin;
}

}  // namespace

// Each accessor reads the selected crossing. Index -1 yields an infinite margin and a NaN
// frequency.
double StabilityMargins::GainMargin() const {
  return gainIndex < 0 ? kInfinity : phaseCrossings[gainIndex].gain;
}
double StabilityMargins::GainMarginDb() const {
  return gainIndex < 0 ? kInfinity : phaseCrossings[gainIndex].gainDb;
}
double StabilityMargins::PhaseCrossover() const {
  return gainIndex < 0 ? kNaN : phaseCrossings[gainIndex].frequency;
}
double StabilityMargins::PhaseMargin() const {
  return phaseIndex < 0 ? kInfinity : gainCrossings[phaseIndex].phase;
}
double StabilityMargins::GainCrossover() const {
  return phaseIndex < 0 ? kNaN : gainCrossings[phaseIndex].frequency;
}
double StabilityMargins::DelayMargin() const {
  return delayIndex < 0 ? kInfinity : gainCrossings[delayIndex].delay;
}

// An error is returned only for a zero D. A zero N returns with no crossings and no error.
// Otherwise, phase crossings are gathered first, then gain crossings, and last the smallest
// margins are picked out.
StabilityMargins ComputeStabilityMargins(const Polynomial& n, const Polynomial& d) {
  StabilityMargins out;
  const OpenLoop loop{FromPolynomial(n), FromPolynomial(d)};
  if (IsZero(loop.d)) {
    out.error = "The denominator D(s) is zero";
    return out;
  }
  if (IsZero(loop.n)) return out;  // W = 0: no crossing of any kind
  Coefficients a, b, c, e;         // N(jw) = a + jw b, D(jw) = c + jw e, in x = w^2
  // Im(N conj D) = w(bc - ae) carries a factor w, so its polynomial in x is missing one w. That is
  // why w = 0 is always added below as a candidate.
  SplitInSquares(loop.n, a, b);
  SplitInSquares(loop.d, c, e);
  // Im(N conj D) = w (b c - a e); |N|^2 - |D|^2 = a^2 + x b^2 - c^2 - x e^2.
  const Coefficients imaginary = Add(Multiply(b, c), Multiply(a, e), -1);
  const Coefficients modulus = Add(Add(Multiply(a, a), ShiftUp(Multiply(b, b))),
                                   Add(Multiply(c, c), ShiftUp(Multiply(e, e))), -1);

  // Phase crossings: w = 0 (Im W(j0) is always 0) and the roots of the imaginary part.
  out.realEverywhere = IsZero(imaginary);
  // When the imaginary polynomial is identically zero, W(jw) is real everywhere. No isolated
  // crossing exists then, so none is listed.
  if (!out.realEverywhere) {
    std::vector<Extended> candidates{0};
    for (const Extended x : NonNegativeRealRoots(imaginary)) candidates.push_back(std::sqrt(x));
    std::sort(candidates.begin(), candidates.end());
    for (size_t i = 0; i < candidates.size(); ++i) {
      const Extended w = candidates[i];
      // Candidates within 1e-12 relative of the one before are skipped as repeats.
      if (i > 0 && w - candidates[i - 1] <= 1e-12L * w) continue;
      if (loop.PoleAt(w)) continue;
      const Complex value = loop.At(w);
      // The candidate must have a negative real part, with the imaginary part below 1e-6 of it.
      // For example, W = -0.5 passes and gives gm = 2, about 6.02 dB.
      if (!(value.real() < 0) || std::fabs(value.imag()) > 1e-6L * std::fabs(value.real()))
        continue;
      const Extended gain = 1 / std::abs(value);
      out.phaseCrossings.push_back({double(w), double(gain), double(20 * std::log10(gain))});
    }
  }
  // Gain crossings: the roots of |N|^2 - |D|^2.
  out.unitEverywhere = IsZero(modulus);
  if (!out.unitEverywhere) {
    // These roots are the x where |N|^2 = |D|^2, and w = sqrt(x).
    for (const Extended x : NonNegativeRealRoots(modulus)) {
      const Extended w = std::sqrt(x);
      if (loop.PoleAt(w)) continue;
      // The delay is pm in radians divided by w. For example, pm = 45 deg at w = 2 gives 0.3927 s.
      // At w = 0 the delay is infinite for pm > 0 and 0 otherwise.
      const Extended margin = PhaseMarginOf(loop.At(w));
      const Extended delay =
          w > 0 ? margin * kPi / 180 / w : (margin > 0 ? Extended(kInfinity) : Extended(0));
      out.gainCrossings.push_back({double(w), double(margin), double(delay)});
    }
  }
  // gainIndex picks the |gainDb| closest to 0. Because the comparison is strict, the first of
  // several equal values wins.
  for (size_t i = 0; i < out.phaseCrossings.size(); ++i)
    if (out.gainIndex < 0 || std::fabs(out.phaseCrossings[i].gainDb) <
                                 std::fabs(out.phaseCrossings[out.gainIndex].gainDb))
      out.gainIndex = int(i);
  for (size_t i = 0; i < out.gainCrossings.size(); ++i) {
    if (out.phaseIndex < 0 ||
        std::fabs(out.gainCrossings[i].phase) < std::fabs(out.gainCrossings[out.phaseIndex].phase))
      out.phaseIndex = int(i);
    // The delay is compared as a signed value, so a negative delay margin is chosen over any
    // positive one.
    if (out.delayIndex < 0 || out.gainCrossings[i].delay < out.gainCrossings[out.delayIndex].delay)
      out.delayIndex = int(i);
  }
  return out;
}

// NaN and the infinities are turned into fixed words before formatting, so they never depend on
// what printf writes for them.
std::string MarginNumber(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::vector<double> MarginsFrequencyGrid(const Polynomial& n, const Polynomial& d,
                                         const StabilityMargins& margins, int points) {
  // Only positive crossing frequencies mark the range, since a log axis cannot hold w = 0.
  std::vector<double> marks;
  for (const auto& c : margins.phaseCrossings)
    if (c.frequency > 0) marks.push_back(c.frequency);
  for (const auto& c : margins.gainCrossings)
    if (c.frequency > 0) marks.push_back(c.frequency);
  // With no usable crossing, the moduli of the nonzero finite roots of N and D mark the range
  // instead.
  if (marks.empty())
    for (const Coefficients& p : {FromPolynomial(n), FromPolynomial(d)})
      for (const Complex& root : AllRoots(p))
        if (std::abs(root) > 0 && std::isfinite(double(std::abs(root))))
          marks.push_back(double(std::abs(root)));
  // When there are no marks at all, the grid runs from 0.01 to 100.
  double low = 0.01, high = 100;
  if (!marks.empty()) {
    low = *std::min_element(marks.begin(), marks.end()) / 100;
    high = *std::max_element(marks.begin(), marks.end()) * 100;
  }
  std::vector<double> grid;
  // At least 2 points are needed, because the step divides by points - 1.
  points = std::max(points, 2);
  const double first = std::log10(low), last = std::log10(high);
  // For example, marks at 1 and 10 give low = 0.01 and high = 1000. With 400 points, each step is
  // then 5/399 decade.
  for (int i = 0; i < points; ++i)
    grid.push_back(std::pow(10.0, first + (last - first) * i / (points - 1)));
  return grid;
}

namespace {

// A value is plottable when it is finite and within the Real48 maximum.
bool Plottable(double v) { return std::isfinite(v) && std::fabs(v) <= Real48::kMax; }

// A two-point straight line as a curve.
GraphCurve Segment(std::string caption, double x1, double y1, double x2, double y2) {
  return {std::move(caption), {x1, x2}, {y1, y2}};
}

std::string Short(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

}  // namespace

// The memo comes first; the plots are then sampled on MarginsFrequencyGrid, which is built from
// the same margins.
MethodResult MarginsMethod(const Polynomial& n, const Polynomial& d) {
  MethodResult out;
  const StabilityMargins m = ComputeStabilityMargins(n, d);
  if (!m.error.empty()) {
    out.error = m.error;
    return out;
  }
  // The memo is replaced by this result rather than added to.
  out.clearMemo = true;
  auto& memo = out.memo;
  memo.push_back("Stability margins of the open loop W(s)");
  if (m.gainIndex < 0)
    memo.push_back("Gain margin: infinite (no phase crossing)");
  else
    memo.push_back("Gain margin: " + MarginNumber(m.GainMargin()) + " (" +
                   MarginNumber(m.GainMarginDb()) +
                   " dB) at w = " + MarginNumber(m.PhaseCrossover()));
  if (m.phaseIndex < 0) {
    memo.push_back("Phase margin: infinite (no gain crossing)");
    memo.push_back("Delay margin: infinite");
  } else {
    memo.push_back("Phase margin: " + MarginNumber(m.PhaseMargin()) +
                   " deg at w = " + MarginNumber(m.GainCrossover()));
    memo.push_back("Delay margin: " + MarginNumber(m.DelayMargin()) +
                   " s at w = " + MarginNumber(m.gainCrossings[m.delayIndex].frequency));
  }
  if (m.realEverywhere) memo.push_back("W(jw) is real at every frequency");
  if (m.unitEverywhere) memo.push_back("|W(jw)| = 1 at every frequency");
  // The full crossing lists are written only when either kind has more than one crossing. A single
  // crossing already appears in the lines above.
  if (m.phaseCrossings.size() > 1 || m.gainCrossings.size() > 1) {
    for (const auto& c : m.phaseCrossings)
      memo.push_back("Phase crossing: w = " + MarginNumber(c.frequency) +
                     ", gm = " + MarginNumber(c.gain) + " (" + MarginNumber(c.gainDb) + " dB)");
    for (const auto& c : m.gainCrossings)
      memo.push_back("Gain crossing: w = " + MarginNumber(c.frequency) + ", pm = " +
                     MarginNumber(c.phase) + " deg, dm = " + MarginNumber(c.delay) + " s");
  }

  // The plots, on a logarithmic grid around the crossings.
  const Coefficients nc = FromPolynomial(n), dc = FromPolynomial(d);
  const OpenLoop loop{nc, dc};
  const std::vector<double> grid = MarginsFrequencyGrid(n, d, m);
  const double left = grid.front(), right = grid.back();
  GraphCurve magnitude{"20lgA", {}, {}}, phase{"Fi, deg", {}, {}}, nyquist{"W(jw)", {}, {}};
  Extended previous = 0;
  bool havePrevious = false;
  // Nyquist points with |W| above this bound are left out. The bound is at least 5, and it is
  // raised to 5/gm at each phase crossing, where |W| = 1/gm.
  double nyquistBound = 5;
  for (const auto& c : m.phaseCrossings) nyquistBound = std::max(nyquistBound, 5 / c.gain);
  for (const double w : grid) {
    // Frequencies of the grid that fall on an imaginary-axis pole are skipped, since W is not
    // finite there.
    if (loop.PoleAt(w)) continue;
    const Complex value = loop.At(w);
    const Extended size = std::abs(value);
    // 20 lg |W| needs |W| > 0, and it is also dropped when it is too large to plot.
    if (size > 0 && Plottable(double(20 * std::log10(size)))) {
      magnitude.x.push_back(w);
      magnitude.y.push_back(double(20 * std::log10(size)));
    }
    if (size > 0) {
      // Unwrapped: each value taken within half a turn of the one before.
      Extended degrees = std::atan2(value.imag(), value.real()) * 180 / kPi;
      // Each phase is shifted by whole turns toward the previous one. For example, a previous
      // value of 170 and a new -175 give round(345/360) = 1, so the new value becomes 185.
      if (havePrevious) degrees += 360 * std::round((previous - degrees) / 360);
      previous = degrees;
      havePrevious = true;
      phase.x.push_back(w);
      phase.y.push_back(double(degrees));
    }
    if (size <= nyquistBound && Plottable(double(value.real())) &&
        Plottable(double(value.imag()))) {
      nyquist.x.push_back(double(value.real()));
      nyquist.y.push_back(double(value.imag()));
    }
  }
  // The unwrapped phase starts on the branch of its low-frequency asymptote: 90 deg per zero at
  // the origin less 90 per pole there, and 180 less for a negative low-frequency gain.
  if (!phase.y.empty()) {
    // For example, one pole at the origin with a positive gain gives expected = -90. A first
    // sample of 270 is then shifted by -360 to -90.
    size_t zeros = 0, poles = 0;
    while (zeros + 1 < nc.size() && nc[zeros] == 0) ++zeros;
    while (poles + 1 < dc.size() && dc[poles] == 0) ++poles;
    double expected = 90.0 * (double(zeros) - double(poles));
    // The ratio of the lowest nonzero coefficients of N and D is the low-frequency gain, and its
    // sign decides the extra -180.
    if (nc[zeros] / dc[poles] < 0) expected -= 180;
    const double shift = 360 * std::round((expected - phase.y.front()) / 360);
    for (double& y : phase.y) y += shift;
  }
  // The phase line the crossings are read against: the odd multiple of 180 deg nearest the
  // phase at the lowest crossover.
  double reference = -180;
  // The reference is read at the gain crossover if there is one, otherwise at the phase crossover,
  // and otherwise it stays at -180.
  const double readAt = m.phaseIndex >= 0  ? m.GainCrossover()
                        : m.gainIndex >= 0 ? m.PhaseCrossover()
                                           : kNaN;
  if (std::isfinite(readAt) && !phase.x.empty()) {
    // phase.x rises with the grid, so lower_bound finds the first sample at or above readAt. The
    // last sample is used when readAt lies beyond the grid.
    const auto at = std::lower_bound(phase.x.begin(), phase.x.end(), readAt) - phase.x.begin();
    const double level = phase.y[std::min<size_t>(at, phase.y.size() - 1)];
    // For example, a level of -200 gives -180, and a level of -500 gives round(-320/360) = -1, so
    // -540.
    reference = 360 * std::round((level + 180) / 360) - 180;
  }

  GraphRequest bode;
  bode.plotKind = 6;
  bode.logarithmicX = true;
  bode.curves.push_back(magnitude);
  bode.curves.push_back(Segment("0 dB", left, 0, right, 0));
  // At the phase crossover, 20 lg|W| = -gmDb, so the GM bar runs from 0 dB down to the curve.
  if (m.gainIndex >= 0)
    bode.curves.push_back(Segment("GM " + Short(m.GainMarginDb()) + " dB", m.PhaseCrossover(), 0,
                                  m.PhaseCrossover(), -m.GainMarginDb()));
  // A vertical mark at the gain crossover, spanning the whole range of the magnitude curve.
  if (m.phaseIndex >= 0 && m.GainCrossover() > 0 && !magnitude.y.empty()) {
    const auto [low, high] = std::minmax_element(magnitude.y.begin(), magnitude.y.end());
    bode.curves.push_back(Segment("w=" + Short(m.GainCrossover()), m.GainCrossover(), *low,
                                  m.GainCrossover(), *high));
  }
  GraphRequest phasePlot;
  phasePlot.plotKind = 7;
  phasePlot.logarithmicX = true;
  phasePlot.curves.push_back(phase);
  phasePlot.curves.push_back(Segment(Short(reference) + " deg", left, reference, right, reference));
  // The PM bar rises from the reference line by the phase margin, so it ends on the phase curve at
  // the crossover.
  if (m.phaseIndex >= 0 && m.GainCrossover() > 0)
    phasePlot.curves.push_back(Segment("PM " + Short(m.PhaseMargin()) + " deg", m.GainCrossover(),
                                       reference, m.GainCrossover(), reference + m.PhaseMargin()));
  GraphRequest nyquistPlot;
  nyquistPlot.plotKind = 3;
  nyquistPlot.curves.push_back(nyquist);
  // A small cross drawn at -1 + j0.
  nyquistPlot.curves.push_back({"-1+j0", {-1.1, -0.9, -1, -1, -1}, {0, 0, 0, 0.1, -0.1}});
  GraphCurve circle{"|W|=1", {}, {}};
  // 73 points, with the last one equal to the first, so the circle closes.
  for (int i = 0; i <= 72; ++i) {
    circle.x.push_back(std::cos(2 * double(kPi) * i / 72));
    circle.y.push_back(std::sin(2 * double(kPi) * i / 72));
  }
  nyquistPlot.curves.push_back(circle);
  if (m.gainIndex >= 0) {
    // At the phase crossing W = -1/gm, so the GM cross sits where the curve meets the negative
    // real axis.
    const double at = -1 / m.GainMargin();
    nyquistPlot.curves.push_back(
        {"GM", {at - 0.05, at + 0.05, at, at, at}, {0, 0, 0, 0.05, -0.05}});
  }
  if (m.phaseIndex >= 0) {
    // W at the gain crossover lies on the unit circle, and the PM line runs from the origin to
    // that point.
    const Complex value = loop.At(m.GainCrossover());
    nyquistPlot.curves.push_back(Segment("PM", 0, 0, double(value.real()), double(value.imag())));
  }
  // A plot is kept only when its data curve, which is always the first curve added, has points.
  for (GraphRequest* plot : {&bode, &phasePlot, &nyquistPlot})
    if (!plot->curves.front().x.empty()) out.plots.push_back(*plot);
  return out;
}

}  // namespace veltan
