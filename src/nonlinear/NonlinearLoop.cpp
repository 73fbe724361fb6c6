/*
 * Gathers helpers shared by the nonlinear methods. Block-code tests select the nonlinearities that
 * harmonic balance (66..70) and the Popov criterion (67..70 and 72) treat, and one search finds
 * the last such block. The linear part is composed around a block, with a refusal turned into a
 * readable message. A stability test ignores integrators, and a formatter gives fixed-width
 * scientific text.
 */
#include "nonlinear/NonlinearLoop.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/Composition.h"

namespace veltan {

namespace {

constexpr int kIdealRelay = 66, kRelayWithDeadZone = 70, kHysteresisRelayWithDeadZone = 72;
constexpr const char* kInadmissible = "Nedopustimyi block : ";

}  // namespace

bool IsHarmonicNonlinearity(int code) { return code >= kIdealRelay && code <= kRelayWithDeadZone; }

bool IsIdealRelay(int code) { return code == kIdealRelay; }

bool IsPopovNonlinearity(int code) {
  return (code > kIdealRelay && code <= kRelayWithDeadZone) || code == kHysteresisRelayWithDeadZone;
}

// The last matching block in list order, or null when none matches.
BlockObject* LastNonlinearBlock(const Scheme& scheme, bool (*accepts)(int)) {
  BlockObject* found = nullptr;
  for (const auto& block : scheme.BlockList())
    if (accepts(block->Code)) found = block.get();
  return found;
}

std::optional<std::string> ComposeAroundBlock(const Scheme& scheme, int number, Polynomial& N,
                                              Polynomial& D) {
  if (!scheme.Compiled) return "The scheme is not compiled";
  CompositionResult result;
  try {
    // The same number as input and output composes the loop from the block's output back to its
    // input.
    result = ComposeTransferFunction(scheme.Compiled->BlocksByNumber, scheme.Compiled->Connections,
                                     number, number, N, D);
  } catch (const ArithmeticOverflow& overflow) {
    result = {false, overflow.what()};
  }
  if (result.ok) return std::nullopt;
  // Every block of the loop but the analysed one must be linear: say so of the one refused.
  const std::string& message = result.message;
  // The explanation is added only when the text after the prefix parses as a number of an existing
  // block; otherwise the message stays as it is.
  if (message.rfind(kInadmissible, 0) == 0) {
    int other = 0;
    if (std::sscanf(message.c_str() + std::char_traits<char>::length(kInadmissible), "%d",
                    &other) == 1 &&
        scheme.Block(other))
      return message + "\nBlock " + std::to_string(other) +
             " is not a linear link: the loop of block " + std::to_string(number) +
             " may hold no other nonlinear block";
  }
  return message;
}

bool StableApartFromIntegrators(const Polynomial& d) {
  Polynomial p = d;
  PolyTrim(p);
  if (!p.Present()) return true;
  while (p.degree > 0 && Extended(p.coef[0]) == 0) PolyDivS(p);
  return PolyRouthTest(p);
}

std::string ScientificText(Extended value, int decimals) {
  // -0 compares equal to 0, so the assignment turns it into +0.
  if (value == 0) value = 0;  // no "-0"
  char buffer[64];
  // A sign or a space comes first, then the magnitude. For example, 1234.5 with 4 decimals gives "
  // 1.2345E+03", which is 11 characters.
  std::snprintf(buffer, sizeof buffer, "%c%.*E", value < 0 ? '-' : ' ', decimals,
                static_cast<double>(std::fabs(value)));
  return buffer;
}

}  // namespace veltan
