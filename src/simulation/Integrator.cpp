/*
 * Integrates by step doubling with a two-stage Runge-Kutta step, taken once over h and twice over
 * h/2. The two results give a mean relative error that halves the step until it is fine enough,
 * and doubles it when the error is small. Steps are cut so that they land on output points spaced
 * H apart, and OutputPoint is called at each of them. A false from Derivatives or OutputPoint
 * returns Interrupted at once, and the work vectors are members that are resized on each call.
 */
#include "simulation/Integrator.h"

#include <cmath>
#include <optional>

#include "simulation/RunSettings.h"

namespace veltan {

std::string IntegratorMessage(IntegratorOutcome outcome) {
  switch (outcome) {
    case IntegratorOutcome::InvalidInput:
      return "Неверные входные параметры ";
    case IntegratorOutcome::Unstable:
      return "Процесс нестабильный ";
    case IntegratorOutcome::PrecisionLost:
      return "Not ensure precision ";
    case IntegratorOutcome::Interrupted:
      return "Прервано пользователем ";
    case IntegratorOutcome::Ok:
      break;
  }
  return "";
}

bool VariableStepIntegrator::RungeKuttaStep(IntegratedSystem& system, Extended t,
                                            const StateVector& x, const StateVector& k1, Extended h,
                                            StateVector& out) {
  const size_t n = x.size();
  stage_.resize(n);
  k2_.resize(n);
  // The stage and the result are formed in Extended and then stored in the vectors' element type.
  for (size_t i = 0; i < n; ++i) stage_[i] = Extended(x[i]) + 2.0L / 3 * h * k1[i];
  if (!system.Derivatives(t + 2.0L / 3 * h, stage_, k2_)) return false;
  for (size_t i = 0; i < n; ++i)
    out[i] = Extended(x[i]) + h * (Extended(k1[i]) / 4 + 3 * Extended(k2_[i]) / 4);
  return true;
}

IntegratorOutcome VariableStepIntegrator::Integrate(IntegratedSystem& system, StateVector& x,
                                                    Extended T, Extended H, Extended hmin,
                                                    Extended eps) {
  const int n = static_cast<int>(x.size());
  const Extended hmax = H;
  // Writing !(|H| <= |T|) also turns away a NaN step. The hmin > hmax test compares against H
  // before any change of sign.
  if (std::fabs(T) == 0 || H == 0 || !(std::fabs(H) <= std::fabs(T)) || hmin > hmax || n < 1 ||
      n > 50)
    return IntegratorOutcome::InvalidInput;
  Extended h = H;
  // A negative T runs backwards, with H and h taking the sign of T.
  if (T < 0) {
    H = -H;
    h = -h;
  }
  for (StateVector* v : {&k1_, &kh_, &xf_, &xm_, &xh_}) v->assign(n, Real48());

  Extended t = 0, tout = 0, accumulated = 0;
  // The step just taken ends on an output point (the start counts as one).
  bool reachesOutput = true;
  // Set once the integration is to end after recording the point it has reached.
  std::optional<IntegratorOutcome> finish;
  for (;;) {
    if (!system.Derivatives(t, x, k1_)) return IntegratorOutcome::Interrupted;
    // A point is recorded at the start and again once a finish is decided, so the last point is
    // passed to the system before the outcome is returned.
    if (reachesOutput || finish) {
      if (!system.OutputPoint(t)) return IntegratorOutcome::Interrupted;
      tout = t + H;
    }
    if (finish) return *finish;
    reachesOutput = false;
    const Extended d = tout - t;
    // This picks the step. Beyond 1.4 h from the output point, h is kept. Between 1.4 h and 2.4 h
    // away, the distance is halved: with h = 0.1 and d = 0.18 this gives 0.09, so no 0.08 sliver
    // is left. Within 1.4 h, the step goes straight to the point.
    if (std::fabs(d) > 1.4L * std::fabs(h)) {
      if (std::fabs(d) <= 2.4L * std::fabs(h)) h = d / 2;
    } else {
      h = d;
      reachesOutput = true;
      // Reaching an output point within half an interval of T ends the run there.
      if (std::fabs(tout - T) < 0.5L * std::fabs(d)) finish = IntegratorOutcome::Ok;
    }
    if (!RungeKuttaStep(system, t, x, k1_, h, xf_)) return IntegratorOutcome::Interrupted;
    Extended s;
    for (;;) {
      if (!RungeKuttaStep(system, t, x, k1_, h / 2, xm_)) return IntegratorOutcome::Interrupted;
      if (!system.Derivatives(t + h / 2, xm_, kh_)) return IntegratorOutcome::Interrupted;
      if (!RungeKuttaStep(system, t + h / 2, xm_, kh_, h / 2, xh_))
        return IntegratorOutcome::Interrupted;
      s = 0;
      // This is the mean over the states of |full − two halves| divided by (eps|x| + |change| +
      // 1e-10). The 1e-10 keeps the divisor non-zero when x and its change are both zero.
      for (int i = 0; i < n; ++i)
        s += std::fabs(Extended(xf_[i]) - Extended(xh_[i])) /
             (eps * std::fabs(Extended(x[i])) + std::fabs(Extended(xh_[i]) - Extended(x[i])) +
              1e-10L);
      s /= n;
      // The step is accepted once the error is at most 2 eps, or once halving again would go to
      // hmin or below.
      if (!(s > 2 * eps && std::fabs(h / 2) > hmin)) break;
      // Too coarse: halve the step; the shorter step no longer reaches the output point.
      h /= 2;
      reachesOutput = false;
      finish.reset();
      // The first half step from x already is a full step of the halved h, so it stands in for xf_
      // without being computed again.
      xf_ = xm_;
    }
    t += h;
    // The error weighted by the step adds up here, and it is compared with 2 eps |T| below.
    accumulated += h * s;
    x = xh_;
    if (s < 0.5L * eps && std::fabs(h) < hmax) h *= 2;
    // Later checks overwrite earlier ones, so PrecisionLost wins over Unstable, and Unstable wins
    // over Ok.
    if (std::fabs(t) >= std::fabs(T)) finish = IntegratorOutcome::Ok;
    for (int i = 0; i < n; ++i)
      if (std::fabs(Extended(x[i])) > kInstabilityLimit) finish = IntegratorOutcome::Unstable;
    if (accumulated / std::fabs(T) > 2 * eps) finish = IntegratorOutcome::PrecisionLost;
  }
}

}  // namespace veltan
