// The coefficient file through which the last composed transfer function reaches the methods:
// the count of numerator coefficients, one coefficient per line in ascending powers, an empty
// line, then the count of denominator coefficients and one per line likewise.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/Polynomial.h"

namespace veltan {

// Replaces the file at `path` as a whole; the previous file survives any failure.
// Throws std::runtime_error when the file cannot be written.
void WriteCfFile(const std::string& path, const Polynomial& n, const Polynomial& d);

// N and D from the file, or nothing when it is missing or damaged.
std::optional<std::pair<Polynomial, Polynomial>> ReadCfFile(const std::string& path);

}  // namespace veltan
