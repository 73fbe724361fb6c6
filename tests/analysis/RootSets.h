// Polynomials built from roots the tests know: the stability of each follows from the signs of
// its roots' real parts, independently of any criterion.
#pragma once

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "core/Polynomial.h"

namespace veltan::testing {

using Root = std::complex<double>;

// A complex root stands for itself and its conjugate. No set holds a pair of roots symmetric
// about the origin (such as 1 and -1), which puts a zero row into Routh's table.
struct RootSet {
  std::string name;
  std::vector<Root> roots;

  // Every root, conjugates included.
  std::vector<Root> All() const {
    std::vector<Root> all;
    for (const Root& r : roots) {
      all.push_back(r);
      if (r.imag() != 0) all.push_back(std::conj(r));
    }
    return all;
  }
  int RightRoots() const {
    const auto all = All();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [](Root r) { return r.real() > 0; }));
  }
  bool OnImaginaryAxis() const {
    const auto all = All();
    return std::any_of(all.begin(), all.end(), [](Root r) { return r.real() == 0; });
  }
  bool Stable() const { return RightRoots() == 0 && !OnImaginaryAxis(); }

  // prod (s - r), times `lead`, in ascending powers.
  Polynomial Expand(double lead = 1) const {
    std::vector<double> c{lead};
    auto multiply = [&](std::vector<double> factor) {  // ascending
      std::vector<double> product(c.size() + factor.size() - 1, 0);
      for (size_t i = 0; i < c.size(); ++i)
        for (size_t j = 0; j < factor.size(); ++j) product[i + j] += c[i] * factor[j];
      c = product;
    };
    for (const Root& r : roots) {
      if (r.imag() == 0)
        multiply({-r.real(), 1});
      else
        multiply({std::norm(r), -2 * r.real(), 1});
    }
    std::vector<Extended> e(c.begin(), c.end());
    return Polynomial::FromCoefficients(e);
  }
};

inline std::vector<RootSet> CrossCheckSets() {
  const Root j(0, 1);
  return {
      // stable
      {"s+1", {-1.0}},
      {"two real", {-2.0, -3.0}},
      {"damped pair", {-1.0 + 2.0 * j}},
      {"degree 3", {-0.5, -1.0 + 1.0 * j}},
      {"degree 4 real", {-1.0, -2.0, -3.0, -4.0}},
      {"degree 5 lightly damped", {-0.2 + 3.0 * j, -1.0, -2.0 + 0.5 * j}},
      {"degree 7", {-1.0, -2.0, -3.0, -0.4 + 1.0 * j, -1.5 + 2.0 * j}},
      {"degree 10", {-0.5 + 1.0 * j, -1.0 + 2.0 * j, -1.5, -2.0, -0.3 + 0.7 * j, -3.0, -0.8}},
      // unstable
      {"one right real", {1.0}},
      {"real pair mixed", {-1.0, 2.0}},
      {"right pair", {0.5 + 1.0 * j}},
      {"degree 3 right pair", {0.1 + 2.0 * j, -1.0}},
      {"degree 4 two right", {1.0, 2.0, -3.0, -4.0}},
      {"degree 5 two right", {-1.0 + 1.0 * j, 0.3 + 2.0 * j, -2.0}},
      {"degree 8 three right", {-1.0, -2.0, -3.0, 0.5 + 0.5 * j, -1.0 + 3.0 * j, 4.0}},
      {"degree 10 three right",
       {0.2 + 1.0 * j, -1.0, -2.0, -0.5 + 0.5 * j, 1.5, -3.0, -0.1 + 4.0 * j}},
      // on the boundary
      {"undamped pair", {1.0 * j}},
      {"degree 3 undamped", {-1.0, 2.0 * j}},
      {"degree 4 undamped", {-1.0 + 1.0 * j, 0.5 * j}},
      {"root at zero", {0.0, -1.0}},
  };
}

}  // namespace veltan::testing
