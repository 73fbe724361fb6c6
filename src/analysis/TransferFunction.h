// A transfer function W(s) = N(s) / D(s), as composed at a probe or typed.
#pragma once

#include "core/Polynomial.h"

namespace veltan {

struct TransferFunction {
  Polynomial N, D;
};

}  // namespace veltan
