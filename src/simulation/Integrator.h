// The variable-step integration of the run: a second-order Runge-Kutta pair with step doubling
// for the error estimate, stepping from 0 to T and stopping at every output point m H.
#pragma once

#include <string>

#include "scheme/BlockObject.h"

namespace veltan {

enum class IntegratorOutcome {
  Ok,
  InvalidInput,   // T = 0, H = 0, |H| > |T|, hmin > H, or no states / more than 50
  Unstable,       // a state beyond the instability limit
  PrecisionLost,  // the accumulated error estimate exceeds twice the accuracy
  Interrupted,    // Esc, or the output point asked to stop
};
// The message of an outcome ("" for Ok).
std::string IntegratorMessage(IntegratorOutcome outcome);

// The system being integrated: x' = f(x), and what happens at each output point.
class IntegratedSystem {
 public:
  virtual ~IntegratedSystem() = default;
  // dx = f(t, x). False when the run is to stop (Esc).
  virtual bool Derivatives(Extended t, const StateVector& x, StateVector& dx) = 0;
  // The integration has reached the output point at time t (t = 0 first). False stops it.
  virtual bool OutputPoint(Extended t) = 0;
};

class VariableStepIntegrator {
 public:
  // Integrates x from t = 0 to T with output points every H, steps between hmin and H, and
  // relative accuracy eps. Work vectors are kept between calls, so repeated runs do not
  // allocate.
  IntegratorOutcome Integrate(IntegratedSystem& system, StateVector& x, Extended T, Extended H,
                              Extended hmin, Extended eps);

 private:
  // out = x + h (k1/4 + 3 k2/4), k2 = f(t + 2/3 h, x + 2/3 h k1). False when the system stops.
  bool RungeKuttaStep(IntegratedSystem& system, Extended t, const StateVector& x,
                      const StateVector& k1, Extended h, StateVector& out);

  StateVector k1_, kh_, xf_, xm_, xh_, stage_, k2_;
};

}  // namespace veltan
