// What a user does with a file the scheme reader is handed: open it, save it again, reopen the
// saved copy, enter the Run regime, run it, compose and analyse it (RunExercise.h); and paste the
// same bytes as a block file (into an empty scheme and over the opened one), save, reopen and
// compile that. Shared by the libFuzzer target and
// the corpus replay test, so both check the same things. The input is hostile: only SchemeFileError
// may refuse it; any other exception escapes to the caller, and a broken invariant is returned as a
// failure text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "fuzz/RunExercise.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeCompiler.h"
#include "scheme/SchemeFile.h"

namespace veltan::fuzzing {

struct ExerciseOutcome {
  bool parsed = false;    // ParseSchemeBytes accepted the bytes
  bool compiled = false;  // the opened scheme compiled (CompileResult::Ok)
  bool pasted = false;    // PasteBlockBytes accepted the bytes
  RunCounts runs;         // what running, composing and analysing the opened scheme reached
  std::string failure;    // empty unless an invariant broke
};

namespace detail {

inline std::string FirstDifference(const std::vector<std::uint8_t>& a,
                                   const std::vector<std::uint8_t>& b) {
  const size_t common = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < common && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first difference at byte " + std::to_string(i);
}

// Compiles and links `scheme` the way the Run command does and checks the compiled structures.
// Returns a failure text, or "".
inline std::string CompileAndCheck(Scheme& scheme, bool& compiled) {
  compiled = false;
  if (CompileScheme(scheme) != CompileResult::Ok) return {};
  compiled = true;
  if (!scheme.Compiled) return "CompileScheme returned Ok without compiled structures";
  LinkScheme(scheme);
  const CompiledScheme& c = *scheme.Compiled;
  const size_t count = static_cast<size_t>(scheme.BlockCount());
  if (c.BlocksByNumber.size() != count || c.RunOrder.size() != count ||
      c.Connections.Size() != static_cast<int>(count))
    return "compiled structures do not cover the " + std::to_string(count) + " blocks";
  std::vector<bool> seen(count, false);
  for (const BlockObject* block : c.RunOrder) {
    if (!block || block->Number < 1 || block->Number > count || seen[block->Number - 1])
      return "RunOrder does not hold every block exactly once";
    seen[block->Number - 1] = true;
    for (const BlockObject* input : block->Inputs)
      if (input && (input->Number < 1 || input->Number > count ||
                    c.BlocksByNumber[input->Number - 1] != input))
        return "block " + std::to_string(block->Number) + " is linked to a foreign block";
  }
  return {};
}

// Saves `scheme`, reopens the saved bytes and saves again: both saves must be identical and the
// reopened grid must be the saved one.
inline std::string RoundTrip(const Scheme& scheme) {
  const std::vector<std::uint8_t> saved = SchemeBytes(scheme);
  Scheme reopened{BlockFamilies()};
  try {
    ParseSchemeBytes(saved, reopened);
  } catch (const SchemeFileError& error) {
    return std::string("the saved scheme cannot be reopened: ") + error.what();
  }
  const std::vector<std::uint8_t> savedAgain = SchemeBytes(reopened);
  if (savedAgain != saved)
    return "saving the reopened scheme gives other bytes: " + FirstDifference(saved, savedAgain);
  if (std::memcmp(scheme.SchemeGrid, reopened.SchemeGrid, sizeof scheme.SchemeGrid) != 0)
    return "the reopened scheme has another grid";
  if (reopened.BlockCount() != scheme.BlockCount())
    return "the reopened scheme has another number of blocks";
  return {};
}

}  // namespace detail

inline ExerciseOutcome ExerciseSchemeBytes(const std::vector<std::uint8_t>& bytes) {
  ExerciseOutcome outcome;

  // Open, save, reopen, run.
  Scheme scheme{BlockFamilies()};
  try {
    ParseSchemeBytes(bytes, scheme);
    outcome.parsed = true;
  } catch (const SchemeFileError&) {
  }
  if (outcome.parsed) {
    outcome.failure = detail::RoundTrip(scheme);
    if (!outcome.failure.empty()) return outcome;
    outcome.failure = detail::CompileAndCheck(scheme, outcome.compiled);
    if (!outcome.failure.empty()) return outcome;
    // The Edit command frees the compiled structures; the scheme saves as before.
    ReleaseCompiled(scheme);
    if (outcome.compiled) {
      outcome.failure = ExerciseRuns(bytes, outcome.runs);
      if (!outcome.failure.empty()) return outcome;
    }
  }

  // The same bytes as a block file pasted at the cursor of an empty scheme, and over the opened
  // scheme itself (erasing what lies under the pasted area); then save, reopen and run.
  Scheme empty{BlockFamilies()};
  Scheme* targets[] = {&empty, outcome.parsed ? &scheme : nullptr};
  for (Scheme* target : targets) {
    if (!target) continue;
    const char* where = target == &empty ? "pasted into an empty scheme: " : "pasted over it: ";
    try {
      PasteBlockBytes(bytes, *target);
      outcome.pasted = true;
    } catch (const SchemeFileError&) {
      break;  // refused before touching the scheme; the second paste would be refused alike
    }
    outcome.failure = detail::RoundTrip(*target);
    if (outcome.failure.empty()) {
      bool compiled = false;
      outcome.failure = detail::CompileAndCheck(*target, compiled);
    }
    if (!outcome.failure.empty()) {
      outcome.failure = where + outcome.failure;
      return outcome;
    }
  }
  return outcome;
}

inline ExerciseOutcome ExerciseSchemeBytes(const std::uint8_t* data, size_t size) {
  return ExerciseSchemeBytes(std::vector<std::uint8_t>(data, data + size));
}

}  // namespace veltan::fuzzing
