// Compilation of a drawn scheme: trace every line from every block to find who feeds whom,
// check the structure, cut feedback loops, fix the evaluation order and link the inputs.
#pragma once

#include "scheme/Scheme.h"

namespace veltan {

enum class CompileResult {
  Empty,   // no blocks: nothing to compile
  Ok,      // scheme.Compiled holds the structures
  Failed,  // scheme.ErrorList holds the faulty cells; nothing compiled
};

// What a compile cost, for the tests and benchmarks that keep it linear.
struct CompileStatistics {
  long traceVisits = 0;  // cells (entered in a direction) the tracer followed
};

// Traces, checks and orders the scheme. On success scheme.Compiled is set.
CompileResult CompileScheme(Scheme& scheme, CompileStatistics* statistics = nullptr);
// Links every block's inputs and fills RunOrder. Returns true when the scheme holds a block that
// only runs with a constant step.
bool LinkScheme(Scheme& scheme);
void ReleaseCompiled(Scheme& scheme);

}  // namespace veltan
