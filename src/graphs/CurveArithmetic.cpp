#include "graphs/CurveArithmetic.h"

#include <algorithm>
#include <cmath>

namespace veltan {

namespace {

const char* const kNoCurve = "Одна из диаграмм не существует";
const char* const kNoCommonPoints = "Нет обших точек";

std::string NoSpaceMessage(Language language) {
  switch (language) {
    case Language::Russian:
      return "Hет места";
    case Language::Romanian:
      return "Nu-i loc ";
    default:
      return "Not enough space";
  }
}

char OperatorSign(CurveOperator op) {
  switch (op) {
    case CurveOperator::Add:
      return '+';
    case CurveOperator::Subtract:
      return '-';
    case CurveOperator::Multiply:
      return '*';
    default:
      return '/';
  }
}

// Results are stored as 6-byte reals. What that format cannot hold saturates to its largest
// magnitude with the result's sign; a division by zero takes that value with the dividend's sign
// (the limit towards the pole), and 0 / 0 gives 0. So every result point is defined and a pole
// stands out as a spike instead of passing for an ordinary value.
Real48 Store(Extended value) {
  if (std::isnan(value)) return Real48(0);
  if (std::fabs(value) >= Real48::kMax) return Real48(std::copysign(Real48::kMax, double(value)));
  try {
    return Real48(value);
  } catch (const ArithmeticOverflow&) {  // rounds up beyond the largest magnitude
    return Real48(std::copysign(Real48::kMax, double(value)));
  }
}

Real48 Apply(Extended a, CurveOperator op, Extended b) {
  switch (op) {
    case CurveOperator::Add:
      return Store(a + b);
    case CurveOperator::Subtract:
      return Store(a - b);
    case CurveOperator::Multiply:
      return Store(a * b);
    default:
      if (b == 0) return a == 0 ? Real48(0) : Store(a < 0 ? -Real48::kMax : Real48::kMax);
      return Store(a / b);
  }
}

// A's value at x, linear between the two points that bracket x; x lies between A's first and last
// X. A point of B at the same index and X as a point of A takes that point's value, so curves on
// a common grid (and a curve with itself) combine exactly, even where X repeats.
class Interpolator {
 public:
  explicit Interpolator(const Curve& a) : a_(a), n_(a.Count()) {
    ascending_ = std::is_sorted(a.x.begin(), a.x.begin() + n_);
  }

  Extended At(int index, Extended x) const {
    if (index < n_ && a_.x[index] == x) return a_.y[index];
    if (n_ == 1) return a_.y[0];
    int i = 0;
    if (ascending_) {
      // The last segment whose left end is <= x.
      const auto right = std::upper_bound(
          a_.x.begin(), a_.x.begin() + n_, Real48(x),
          [](const Real48& v, const Real48& e) { return v.ToDouble() < e.ToDouble(); });
      i = std::clamp(static_cast<int>(right - a_.x.begin()) - 1, 0, n_ - 2);
    } else {
      // X goes back and forth: the first segment that spans x.
      while (i < n_ - 2 && !Spans(i, x)) ++i;
    }
    const Extended x0 = a_.x[i], x1 = a_.x[i + 1], y0 = a_.y[i], y1 = a_.y[i + 1];
    if (x == x0 || x0 == x1) return y0;
    if (x == x1) return y1;
    return y0 + (y1 - y0) * ((x - x0) / (x1 - x0));
  }

 private:
  bool Spans(int i, Extended x) const {
    const Extended x0 = a_.x[i], x1 = a_.x[i + 1];
    return (x0 <= x && x <= x1) || (x1 <= x && x <= x0);
  }

  const Curve& a_;
  int n_;
  bool ascending_;
};

}  // namespace

ArithmeticResult CombineCurves(PlotEngine& engine, int a, CurveOperator op, int b,
                               Language language) {
  ArithmeticResult result;
  auto valid = [&](int slot) {
    return slot >= 1 && slot <= kCurveSlots && engine.Slot(slot).Count() > 0;
  };
  if (!valid(a) || !valid(b)) {
    result.message = kNoCurve;
    return result;
  }
  int target = 0;
  for (int slot = kCurveSlots; slot >= 1 && target == 0; --slot)
    if (engine.Slot(slot).Empty()) target = slot;
  if (target == 0) {
    result.message = NoSpaceMessage(language);
    return result;
  }
  const Curve& first = engine.Slot(a);
  const Curve& second = engine.Slot(b);
  auto range = [](const Curve& c) {
    const Extended x0 = c.x.front(), x1 = c.x[c.Count() - 1];
    return std::pair{std::min(x0, x1), std::max(x0, x1)};
  };
  const auto [aLow, aHigh] = range(first);
  const auto [bLow, bHigh] = range(second);
  Curve combined;
  if (aLow <= bHigh && bLow <= aHigh) {
    const Interpolator interpolate(first);
    for (int j = 0; j < second.Count(); ++j) {
      const Extended x = second.x[j];
      if (x < aLow || x > aHigh) continue;
      combined.x.push_back(second.x[j]);
      combined.y.push_back(Apply(interpolate.At(j, x), op, second.y[j]));
    }
  }
  // Overlapping ranges can still hold no point of B inside A's: nothing to show either.
  if (combined.x.empty()) {
    result.message = kNoCommonPoints;
    return result;
  }
  combined.caption = std::to_string(a) + OperatorSign(op) + std::to_string(b);
  engine.Slot(target) = std::move(combined);
  result.ok = true;
  result.slot = target;
  return result;
}

}  // namespace veltan
