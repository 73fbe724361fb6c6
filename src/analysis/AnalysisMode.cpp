/*
 * Maps each analysis mode to its fixed word and back. The reverse lookup compares the word against
 * AnalysisWord for the seven named modes in turn, so both directions share one table.
 */
#include "analysis/AnalysisMode.h"

namespace veltan {

const char* AnalysisWord(AnalysisMode mode) {
  switch (mode) {
    case AnalysisMode::Character:
      return "character";
    case AnalysisMode::Stability:
      return "stability";
    case AnalysisMode::Quality:
      return "quality";
    case AnalysisMode::Root:
      return "root";
    case AnalysisMode::OptMaxAw:
      return "optmaxaw";
    case AnalysisMode::Other:
      return "other";
    case AnalysisMode::Synthesis:
      return "sintez";
    case AnalysisMode::None:
      break;
  }
  // Reached for None and for any enum value outside the named cases, both of which yield "".
  return "";
}

std::optional<AnalysisMode> AnalysisModeFromWord(const std::string& word) {
  for (AnalysisMode mode :
       {AnalysisMode::Character, AnalysisMode::Stability, AnalysisMode::Quality, AnalysisMode::Root,
        AnalysisMode::OptMaxAw, AnalysisMode::Other, AnalysisMode::Synthesis})
    if (word == AnalysisWord(mode)) return mode;
  return std::nullopt;
}

}  // namespace veltan
