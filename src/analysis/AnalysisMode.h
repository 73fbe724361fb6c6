// The analysis modes the main window's analysis commands set, and their words.
#pragma once

#include <optional>
#include <string>

namespace veltan {

enum class AnalysisMode {
  None,
  Character,   // "character": frequency characteristics
  Stability,   // "stability": stability criteria
  Quality,     // "quality": quality estimates
  Root,        // "root": roots of N and D
  OptMaxAw,    // "optmaxaw": optimization of the maximum of A(w)
  Other,       // "other"
  Synthesis,   // "sintez": regulator synthesis
};

// "character", "stability", ...; "" for None.
const char* AnalysisWord(AnalysisMode mode);
std::optional<AnalysisMode> AnalysisModeFromWord(const std::string& word);

}  // namespace veltan
