#include "optimization/SearchMethods.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace veltan {

namespace {

// Points and directions in the space of the variables that move (the first m entries).
using Vec = std::array<Extended, kMaxSearchVariables>;
using Basis = std::array<Vec, kMaxSearchVariables>;

struct StopSearch {
  SearchEnd end;
};

// Counts the evaluations, keeps the best point, and ends the search (by throwing StopSearch)
// when the objective asks to stop or the budget is spent.
class Tracker {
 public:
  Tracker(Objective& objective, std::span<const Extended> start, std::span<const Extended> steps,
          int budget, SearchResult& result)
      : objective_(objective), budget_(budget), result_(result) {
    n_ = static_cast<int>(std::min<size_t>(start.size(), kMaxSearchVariables));
    for (int i = 0; i < n_; ++i) {
      full_[i] = start[i];
      const Extended step = i < static_cast<int>(steps.size()) ? std::fabs(steps[i]) : 0;
      if (step > 0 && std::isfinite(step)) {
        active_[m_] = i;
        step_[m_] = step;
        ++m_;
      }
    }
    result_.best = full_;
  }

  int m() const { return m_; }
  Vec Start() const {
    Vec x{};
    for (int k = 0; k < m_; ++k) x[k] = full_[active_[k]];
    return x;
  }
  Vec Steps() const { return step_; }

  Extended F(const Vec& y) {
    for (int k = 0; k < m_; ++k) full_[active_[k]] = y[k];
    Extended value = objective_.Evaluate(std::span<const Extended>(full_.data(), n_));
    if (!(value < kPenalty)) value = kPenalty;  // not a number, or beyond the penalty
    ++result_.evaluations;
    if (value < result_.bestValue) {
      result_.bestValue = value;
      result_.best = full_;
      objective_.Improved(result_.evaluations, value,
                          std::span<const Extended>(result_.best.data(), n_));
    }
    if (objective_.StopRequested()) throw StopSearch{SearchEnd::Stopped};
    if (result_.evaluations >= budget_) throw StopSearch{SearchEnd::Budget};
    return value;
  }

 private:
  Objective& objective_;
  int budget_;
  SearchResult& result_;
  int n_ = 0;
  int m_ = 0;
  Vec full_{};
  std::array<int, kMaxSearchVariables> active_{};
  Vec step_{};
};

Vec Along(const Vec& x, Extended t, const Vec& direction, int m) {
  Vec y = x;
  for (int k = 0; k < m; ++k) y[k] += t * direction[k];
  return y;
}

Extended Norm(const Vec& v, int m) {
  Extended sum = 0;
  for (int k = 0; k < m; ++k) sum += v[k] * v[k];
  return std::sqrt(sum);
}

Extended SumOfSteps(const Vec& d, int m) {
  Extended sum = 0;
  for (int k = 0; k < m; ++k) sum += d[k];
  return sum;
}

// Shrinks every step tenfold; true while their sum stays at or above 1e-7.
bool ShrinkSteps(Vec& d, int m) {
  for (int k = 0; k < m; ++k) d[k] *= 0.1L;
  return SumOfSteps(d, m) >= 1e-7L;
}

// Sum over the coordinates of |move_k| / (|x_k| + 1e-10).
Extended RelativeChange(const Vec& move, const Vec& x, int m) {
  Extended sum = 0;
  for (int k = 0; k < m; ++k) sum += std::fabs(move[k]) / (std::fabs(x[k]) + 1e-10L);
  return sum;
}

void UnitAxes(Basis& u, int m) {
  for (int i = 0; i < m; ++i) {
    u[i] = Vec{};
    u[i][i] = 1;
  }
}

// Palmer's rotation: from the moves L_i made along the orthonormal directions u_i, with
// A_i = sum_{j>=i} L_j u_j and S_i = sum_{j>=i} L_j^2, the new directions are
// u'_1 = A_1 / sqrt(S_1) and u'_i = (L_{i-1} A_i - S_i u_{i-1}) / sqrt(S_i S_{i-1}); a direction
// with no move after it (S_i = 0) is kept. The first new direction is the sweep's progress.
void Rotate(Basis& u, const Vec& L, int m) {
  Vec S{};
  Extended tail = 0;
  for (int i = m - 1; i >= 0; --i) {
    tail += L[i] * L[i];
    S[i] = tail;
  }
  if (!(S[0] > 0)) return;
  Basis A{};
  Vec running{};
  for (int i = m - 1; i >= 0; --i) {
    for (int k = 0; k < m; ++k) running[k] += L[i] * u[i][k];
    A[i] = running;
  }
  Basis rotated = u;
  const Extended first = std::sqrt(S[0]);
  for (int k = 0; k < m; ++k) rotated[0][k] = A[0][k] / first;
  for (int i = 1; i < m; ++i) {
    if (!(S[i] > 0)) continue;
    const Extended denominator = std::sqrt(S[i] * S[i - 1]);
    for (int k = 0; k < m; ++k)
      rotated[i][k] = (L[i - 1] * A[i][k] - S[i] * u[i - 1][k]) / denominator;
  }
  // Rounding drifts the set from orthonormal: one Gram-Schmidt pass keeps it so; a direction
  // that vanishes in it starts the axes afresh.
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < i; ++j) {
      Extended dot = 0;
      for (int k = 0; k < m; ++k) dot += rotated[i][k] * rotated[j][k];
      for (int k = 0; k < m; ++k) rotated[i][k] -= dot * rotated[j][k];
    }
    const Extended norm = Norm(rotated[i], m);
    if (!(norm > 1e-12L) || !std::isfinite(norm)) {
      UnitAxes(u, m);
      return;
    }
    for (int k = 0; k < m; ++k) rotated[i][k] /= norm;
  }
  u = rotated;
}

// After a rotation the unit steps follow the moves that made the new directions: the first one
// the whole sweep's progress; a direction with no move after it keeps its step.
void ScaleByMoves(Vec& steps, const Vec& moves, int m) {
  Vec tail{};
  Extended sum = 0;
  for (int i = m - 1; i >= 0; --i) {
    sum += moves[i] * moves[i];
    tail[i] = sum;
  }
  for (int i = 0; i < m; ++i)
    if (tail[i] > 0) steps[i] = std::sqrt(tail[i]);
}

// --- Hooke-Jeeves ------------------------------------------------------------------------------

void HookeJeeves(Tracker& t, Vec x, Vec d, int m) {
  Vec base = x;
  Extended fBase = t.F(x);
  Extended f = fBase;
  bool afterPattern = false;
  for (;;) {
    // Exploratory move: each coordinate in turn one step up, else one step down. The value of
    // the point reached is known, so it is not evaluated again.
    for (int i = 0; i < m; ++i) {
      const Extended xi = x[i];
      x[i] = xi + d[i];
      if (const Extended up = t.F(x); up < f) {
        f = up;
        continue;
      }
      x[i] = xi - d[i];
      if (const Extended down = t.F(x); down < f) {
        f = down;
        continue;
      }
      x[i] = xi;
    }
    if (f >= fBase - 1e-8L) {
      if (afterPattern) {
        x = base;
        f = fBase;
        afterPattern = false;
        continue;
      }
      if (!ShrinkSteps(d, m)) return;
      continue;
    }
    // Pattern move: on from the new base by the step just made.
    for (int i = 0; i < m; ++i) {
      const Extended next = 2 * x[i] - base[i];
      base[i] = x[i];
      x[i] = next;
    }
    fBase = f;
    afterPattern = true;
    f = t.F(x);
  }
}

// --- Nelder-Mead -------------------------------------------------------------------------------

void NelderMead(Tracker& t, const Vec& start, const Vec& d, int m) {
  std::array<Vec, kMaxSearchVariables + 1> v{};
  std::array<Extended, kMaxSearchVariables + 1> f{};
  const int count = m + 1;
  v[0] = start;
  f[0] = t.F(v[0]);
  for (int i = 0; i < m; ++i) {
    v[i + 1] = start;
    v[i + 1][i] += d[i];
    f[i + 1] = t.F(v[i + 1]);
  }
  for (;;) {
    // The spread of the values, about their mean: the penalty never overflows it and values
    // that agree give exactly 0. Below 1 the test is relative, so a small criterion is searched
    // as carefully as a large one.
    Extended mean = 0;
    for (int j = 0; j < count; ++j) mean += f[j];
    mean /= count;
    Extended variance = 0;
    for (int j = 0; j < count; ++j) variance += (f[j] - mean) * (f[j] - mean);
    variance /= count;
    if (variance <= 1e-10L * std::min<Extended>(1, mean * mean)) return;

    int worst = 0, best = 0;
    for (int j = 1; j < count; ++j) {
      if (f[j] > f[worst]) worst = j;
      if (f[j] < f[best]) best = j;
    }
    int second = worst == 0 ? 1 : 0;
    for (int j = 0; j < count; ++j)
      if (j != worst && f[j] > f[second]) second = j;
    Vec centroid{};
    for (int j = 0; j < count; ++j)
      if (j != worst)
        for (int k = 0; k < m; ++k) centroid[k] += v[j][k];
    for (int k = 0; k < m; ++k) centroid[k] /= m;

    Vec reflected;
    for (int k = 0; k < m; ++k) reflected[k] = 2 * centroid[k] - v[worst][k];
    const Extended fReflected = t.F(reflected);
    if (fReflected < f[best]) {
      Vec expanded;
      for (int k = 0; k < m; ++k) expanded[k] = centroid[k] + 2 * (reflected[k] - centroid[k]);
      const Extended fExpanded = t.F(expanded);
      if (fExpanded < fReflected) {
        v[worst] = expanded;
        f[worst] = fExpanded;
      } else {
        v[worst] = reflected;
        f[worst] = fReflected;
      }
      continue;
    }
    if (fReflected < f[second]) {
      v[worst] = reflected;
      f[worst] = fReflected;
      continue;
    }
    if (fReflected < f[worst]) {
      v[worst] = reflected;
      f[worst] = fReflected;
    }
    Vec contracted;
    for (int k = 0; k < m; ++k) contracted[k] = 0.5L * v[worst][k] + 0.5L * centroid[k];
    const Extended fContracted = t.F(contracted);
    if (fContracted < f[worst]) {
      v[worst] = contracted;
      f[worst] = fContracted;
      continue;
    }
    for (int j = 0; j < count; ++j) {
      if (j == best) continue;
      for (int k = 0; k < m; ++k) v[j][k] = (v[j][k] + v[best][k]) * 0.5L;
      f[j] = t.F(v[j]);
    }
  }
}

// --- Poisk 2 -----------------------------------------------------------------------------------

// Halves a bracket [-s, s] around x along `direction` until it is 2^-8 of its size.
void Refine(Tracker& t, Vec& x, Extended& f, const Vec& direction, Extended s, int m) {
  Extended a = -s, b = s, at = 0;
  for (int round = 0; round < 8; ++round) {
    const Extended left = (a + at) * 0.5L, right = (at + b) * 0.5L;
    const Extended fLeft = t.F(Along(x, left, direction, m));
    const Extended fRight = t.F(Along(x, right, direction, m));
    if (fLeft < f && fLeft <= fRight) {
      b = at;
      at = left;
      f = fLeft;
    } else if (fRight < f) {
      a = at;
      at = right;
      f = fRight;
    } else {
      a = left;
      b = right;
    }
  }
  x = Along(x, at, direction, m);
}

void Poisk2(Tracker& t, Vec x, const Vec& d, int m) {
  Basis u{};
  UnitAxes(u, m);
  Vec s = d;  // the unit step along each direction
  Extended f = t.F(x);
  while (f != 0) {
    const Vec sweepStart = x;
    Vec moves{};
    bool moved = false;
    for (int i = 0; i < m; ++i) {
      // Multipliers 1, -1, 0.5 until one improves F; from it on, doubled after each success,
      // until a failure or |lambda| reaches 16.
      Extended lambda = 0, total = 0;
      for (const Extended trial : {1.0L, -1.0L, 0.5L}) {
        const Vec y = Along(x, trial * s[i], u[i], m);
        if (const Extended fy = t.F(y); fy < f) {
          x = y;
          f = fy;
          lambda = total = trial;
          break;
        }
      }
      if (lambda == 0) {
        s[i] *= 0.25L;  // 0.5 failed already
        continue;
      }
      moved = true;
      for (Extended next = 2 * lambda; std::fabs(next) < 16; next *= 2) {
        const Vec y = Along(x, next * s[i], u[i], m);
        const Extended fy = t.F(y);
        if (!(fy < f)) break;
        x = y;
        f = fy;
        total += next;
        lambda = next;
      }
      moves[i] = total * s[i];
      s[i] *= std::fabs(lambda);
    }
    if (f == 0) return;
    if (moved) {
      Vec change;
      for (int k = 0; k < m; ++k) change[k] = x[k] - sweepStart[k];
      if (RelativeChange(change, x, m) <= 0.001L) break;
      if (m > 1) {
        ScaleByMoves(s, moves, m);
        Rotate(u, moves, m);
      }
    } else {
      // Nothing moved: the steps tried decide whether there is anything left to look at.
      Vec reach{};
      for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k) reach[k] += s[i] * std::fabs(u[i][k]);
      if (RelativeChange(reach, x, m) <= 0.001L) break;
    }
  }
  Refine(t, x, f, u[0], s[0], m);
}

// --- Poisk 4 -----------------------------------------------------------------------------------

void Poisk4(Tracker& t, Vec x, const Vec& d, int m) {
  Basis u{};
  UnitAxes(u, m);
  Vec length = d;  // each direction is length_i u_i
  Extended C = 1;  // the step multiplier
  Extended f = t.F(x);
  for (;;) {
    Vec moves{};
    bool allFar = true, allNear = true, anyTrial = false;
    for (int i = 0; i < m; ++i) {
      const Extended step = C * length[i];
      Vec direction{};
      for (int k = 0; k < m; ++k) direction[k] = step * u[i][k];
      // A trial too small to change the variables is not made; when no direction has one
      // left, the search is over.
      if (RelativeChange(direction, x, m) <= 1e-5L) continue;
      anyTrial = true;
      // Points along the line x + tau direction: a and b the last two, b the better.
      Extended a = 0, fa = f, b = 1, fb = t.F(Along(x, 1, direction, m));
      if (!(fb < fa)) {
        std::swap(a, b);
        std::swap(fa, fb);
      }
      // Extrapolation: reflect the worse point through the better while that improves F.
      Extended c, fc;
      for (;;) {
        c = 2 * b - a;
        fc = t.F(Along(x, c, direction, m));
        if (!(fc < fb)) break;
        a = b;
        fa = fb;
        b = c;
        fb = fc;
      }
      // Interpolation: the vertex of the parabola through the three equally spaced points.
      const Extended second = fa - 2 * fb + fc;
      if (second > 0 && fa < kPenalty && fc < kPenalty) {
        const Extended vertex = b + (c - b) * (fa - fc) / (2 * second);
        if (vertex != b && std::isfinite(vertex)) {
          if (const Extended fv = t.F(Along(x, vertex, direction, m)); fv < fb) {
            b = vertex;
            fb = fv;
          }
        }
      }
      x = Along(x, b, direction, m);
      f = fb;
      moves[i] = b * step;
      // The direction's scale follows the move, within 0.25 .. 4 of it.
      const Extended scale = std::clamp<Extended>(std::fabs(b), 0.25L, 4);
      length[i] *= scale;
      allFar = allFar && std::fabs(b) > scale;
      allNear = allNear && std::fabs(b) < scale / 4;
    }
    if (!anyTrial) return;
    // The multiplier follows the sweep: doubled when every move ran past its scale, halved when
    // every one fell short of a quarter of it.
    if (allFar)
      C *= 2;
    else if (allNear)
      C *= 0.5L;
    if (m > 1) {
      // The new directions are as long as the moves that made them (the first one the whole
      // sweep's progress); a direction with no move after it keeps its length.
      Vec lengths = length;
      ScaleByMoves(lengths, moves, m);
      for (int i = 0; i < m; ++i)
        if (lengths[i] != length[i]) length[i] = lengths[i] / C;
      Rotate(u, moves, m);
    }
  }
}

// --- gradient and coordinate descent -------------------------------------------------------------

// Along x + tau p from tau = 0: the first trials in turn until one improves F; from it on,
// steps with the increment doubled after each success, while it stays below 16; then the vertex
// of the parabola through the best point and its neighbours on the line, kept when better.
// Returns whether F was improved.
bool LineSearch(Tracker& t, Vec& x, Extended& f, const Vec& p, int m,
                std::initializer_list<Extended> firstTrials) {
  struct LinePoint {
    Extended tau, f;
  };
  std::array<LinePoint, 16> seen{};
  int count = 0;
  seen[count++] = {0, f};
  Extended best = 0, fBest = f;
  for (const Extended trial : firstTrials) {
    const Extended fy = t.F(Along(x, trial, p, m));
    seen[count++] = {trial, fy};
    if (fy < fBest) {
      best = trial;
      fBest = fy;
      break;
    }
  }
  if (best == 0) return false;
  for (Extended increment = 2 * best; std::fabs(increment) < 16; increment *= 2) {
    const Extended tau = best + increment;
    const Extended fy = t.F(Along(x, tau, p, m));
    seen[count++] = {tau, fy};
    if (!(fy < fBest)) break;
    best = tau;
    fBest = fy;
  }
  const LinePoint* left = nullptr;
  const LinePoint* right = nullptr;
  for (int i = 0; i < count; ++i) {
    const LinePoint& q = seen[i];
    if (q.tau < best && (!left || q.tau > left->tau)) left = &q;
    if (q.tau > best && (!right || q.tau < right->tau)) right = &q;
  }
  if (left && right && left->f < kPenalty && right->f < kPenalty) {
    const Extended da = best - left->tau, dc = best - right->tau;
    const Extended denominator = da * (fBest - right->f) - dc * (fBest - left->f);
    if (denominator != 0) {
      const Extended vertex =
          best - 0.5L * (da * da * (fBest - right->f) - dc * dc * (fBest - left->f)) / denominator;
      if (std::isfinite(vertex) && vertex > left->tau && vertex < right->tau && vertex != best) {
        if (const Extended fv = t.F(Along(x, vertex, p, m)); fv < fBest) {
          best = vertex;
          fBest = fv;
        }
      }
    }
  }
  x = Along(x, best, p, m);
  f = fBest;
  return true;
}

// Descent along quasi-Newton directions from forward-difference gradients (backward where the
// forward point is penalised): the first along the steepest slope, as long as the largest step,
// then with the inverse curvature learnt from the gradients' changes (the BFGS update), which
// follows a curved valley where the steepest slope zigzags across it. Where no descent is found
// the search goes on from the best probe, if one is better, with the steps (and with them the
// difference steps) shrunk as Hooke-Jeeves shrinks them and the curvature learnt anew; it ends
// where the steps give out.
void Gradient(Tracker& t, Vec x, Vec d, int m) {
  constexpr Extended kNoProgress = 1e-10L;
  Extended f = t.F(x);
  Basis inverse{};  // the inverse curvature H, valid when `curved`
  bool curved = false;
  Vec previousX{}, previousG{};
  bool previous = false;
  for (;;) {
    Vec g{};
    Extended scale = 0;
    bool exact = f < kPenalty;  // every slope from two criteria that exist
    Vec bestProbe = x;
    Extended fBestProbe = f;
    for (int i = 0; i < m; ++i) {
      // Where F is the penalty there is no slope to measure: the probes look a whole step away
      // for a point where it is not.
      const Extended h = f < kPenalty ? 0.01L * d[i] : d[i];
      Vec y = x;
      y[i] += h;
      Extended fy = t.F(y);
      auto keepBest = [&] {
        if (fy < fBestProbe) {
          bestProbe = y;
          fBestProbe = fy;
        }
      };
      if (fy < kPenalty && f < kPenalty) {
        g[i] = (fy - f) / h;
      } else {
        keepBest();
        y[i] = x[i] - h;
        fy = t.F(y);
        if (fy < kPenalty && f < kPenalty)
          g[i] = (f - fy) / h;
        else
          exact = false;
      }
      keepBest();
      scale = std::max(scale, std::fabs(g[i]));
    }
    exact = exact && scale > 0 && std::isfinite(scale);
    if (exact && previous) {
      Vec s{}, y{};
      Extended sy = 0, yy = 0;
      for (int i = 0; i < m; ++i) {
        s[i] = x[i] - previousX[i];
        y[i] = g[i] - previousG[i];
        sy += s[i] * y[i];
        yy += y[i] * y[i];
      }
      if (sy > 0 && yy > 0) {
        if (!curved) {  // the first curvature: a multiple of the unit matrix of the right size
          for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) inverse[i][j] = i == j ? sy / yy : 0;
          curved = true;
        }
        // H := (I - r s y') H (I - r y s') + r s s', r = 1 / (s' y).
        Vec hy{};
        Extended yhy = 0;
        for (int i = 0; i < m; ++i) {
          for (int j = 0; j < m; ++j) hy[i] += inverse[i][j] * y[j];
          yhy += y[i] * hy[i];
        }
        const Extended r = 1 / sy;
        for (int i = 0; i < m; ++i)
          for (int j = 0; j < m; ++j)
            inverse[i][j] += (1 + r * yhy) * r * s[i] * s[j] - r * (hy[i] * s[j] + s[i] * hy[j]);
      }
    }
    bool moved = false;
    if (exact || (scale > 0 && std::isfinite(scale))) {
      Vec direction{};
      Extended slope = 0;
      if (curved && exact) {
        for (int i = 0; i < m; ++i) {
          for (int j = 0; j < m; ++j) direction[i] -= inverse[i][j] * g[j];
          slope += direction[i] * g[i];
        }
      }
      if (!(slope < 0)) {  // no curvature yet, or it does not point downhill: the steepest slope
        curved = false;
        Extended reach = 0;
        for (int i = 0; i < m; ++i) reach = std::max(reach, d[i]);
        for (int i = 0; i < m; ++i) direction[i] = -g[i] / scale * reach;
      }
      const Vec from = x;
      moved = LineSearch(t, x, f, direction, m, {1.0L, 0.5L, 0.25L});
      if (moved && exact) {
        previousX = from;
        previousG = g;
        previous = true;
      }
      // Moves within the rounding of the variables are no progress: the steps shrink as if
      // there had been none, and the search ends where the steps give out.
      Vec move{};
      for (int i = 0; i < m; ++i) move[i] = x[i] - from[i];
      if (moved && RelativeChange(move, x, m) <= kNoProgress) moved = false;
    }
    if (!moved) {
      // No descent along the direction: the slope was measured too coarsely for this
      // neighbourhood. The best probe is the point to go on from, with finer steps.
      if (fBestProbe < f) {
        x = bestProbe;
        f = fBestProbe;
      }
      previous = curved = false;
      if (!ShrinkSteps(d, m)) return;
    }
  }
}

// Each coordinate in turn: a step up, else down, then on with doubled steps while F falls; a
// sweep without a move shrinks the steps as Hooke-Jeeves does.
void CoordinateDown(Tracker& t, Vec x, Vec d, int m) {
  Extended f = t.F(x);
  for (;;) {
    bool moved = false;
    for (int i = 0; i < m; ++i) {
      Vec axis{};
      axis[i] = d[i];
      moved = LineSearch(t, x, f, axis, m, {1.0L, -1.0L}) || moved;
    }
    if (!moved && !ShrinkSteps(d, m)) return;
  }
}

}  // namespace

int SearchBudget(SearchMethod method) {
  switch (method) {
    case SearchMethod::NelderMead:
    case SearchMethod::HookeJeeves:
      return kCounterBudget;
    default:
      return kPoiskBudget;
  }
}

SearchResult Search(SearchMethod method, Objective& objective, std::span<const Extended> start,
                    std::span<const Extended> steps, int budget) {
  SearchResult result;
  if (start.empty()) return result;
  Tracker t(objective, start, steps, budget > 0 ? budget : SearchBudget(method), result);
  const int m = t.m();
  try {
    if (m == 0) {
      t.F(t.Start());  // nothing can move: the start's value is all there is to learn
      return result;
    }
    switch (method) {
      case SearchMethod::Poisk2:
        Poisk2(t, t.Start(), t.Steps(), m);
        break;
      case SearchMethod::Poisk4:
        Poisk4(t, t.Start(), t.Steps(), m);
        break;
      case SearchMethod::NelderMead:
        NelderMead(t, t.Start(), t.Steps(), m);
        break;
      case SearchMethod::HookeJeeves:
        HookeJeeves(t, t.Start(), t.Steps(), m);
        break;
      case SearchMethod::Gradient:
        Gradient(t, t.Start(), t.Steps(), m);
        break;
      case SearchMethod::CoordinateDown:
        CoordinateDown(t, t.Start(), t.Steps(), m);
        break;
    }
  } catch (const StopSearch& stop) {
    result.end = stop.end;
  }
  return result;
}

}  // namespace veltan
