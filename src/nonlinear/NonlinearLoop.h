// The loop a nonlinear analysis works on: one static nonlinear block and the linear part it sees,
// W(s) = N(s)/D(s) from the block's output around the loop back to its input, the loop's sign
// included (a negative feedback through a minus input makes W = -G for the forward part G).
#pragma once

#include <optional>
#include <string>

#include "core/Polynomial.h"
#include "scheme/Scheme.h"

namespace veltan {

// The blocks harmonic balance treats: ideal relay, saturation, saturation with dead zone, dead
// zone, relay with dead zone.
bool IsHarmonicNonlinearity(int code);
// The blocks Popov's criterion treats: the single-valued ones in a sector [0, K] and the relay
// with hysteresis and dead zone.
bool IsPopovNonlinearity(int code);
// The ideal relay: a nonlinearity of harmonic balance whose sector is not finite.
bool IsIdealRelay(int code);

// The last block in list order that `accepts`, or null.
BlockObject* LastNonlinearBlock(const Scheme& scheme, bool (*accepts)(int));

// Composes the linear part around block `number` of the compiled scheme. An error text (the
// composition's own, with the reason it concerns a loop when that is what is missing) when it
// is refused.
std::optional<std::string> ComposeAroundBlock(const Scheme& scheme, int number, Polynomial& N,
                                              Polynomial& D);

// Whether D(s) has no root with a non-negative real part apart from roots at s = 0 (integrators
// of the linear part, around which a loop with a nonlinearity still has a harmonic balance and a
// critical gain).
bool StableApartFromIntegrators(const Polynomial& d);

// Sign or blank, `decimals` decimals and a two-digit exponent: " 1.4142E+00" (11 characters for
// 4 decimals, 12 for 5).
std::string ScientificText(Extended value, int decimals);

}  // namespace veltan
