// What a person does next with a scheme that opened: runs it with a constant step and with a
// variable step, composes the transfer function at every frequency-characteristics block, and
// runs every analysis method built so far there. Everything is bounded (twenty steps, a capped
// number of evaluations, a small composition budget), so a fuzzer can afford it on every input.
// The scheme's values are hostile: whatever goes wrong must end as the system's own message; any
// exception escapes to the caller, and a broken invariant is returned as a failure text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "methods/AnalysisSession.h"
#include "analysis/Composition.h"
#include "methods/MethodTable.h"
#include "blocks/RecordingBlocks.h"
#include "platform/Folders.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/CellCodes.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"

namespace veltan::fuzzing {

// Derivative evaluations of the variable-step run before it is interrupted, as by Esc.
constexpr int kFuzzEvaluations = 3000;
// Partial permutations a composition may visit: enough for a few dozen linear blocks.
constexpr long kFuzzCompositionBudget = 20'000;
// Entry blocks tried at each probe.
constexpr int kFuzzEntries = 3;

struct RunCounts {
  int runs = 0;          // runs that started (the run dialog was answered)
  int compositions = 0;  // transfer functions composed
  int methods = 0;       // analysis methods run
};

namespace detail {

inline std::string CheckComposed(const Polynomial& N, const Polynomial& D) {
  for (const Polynomial* p : {&N, &D})
    if (p->coef.size() != static_cast<size_t>(p->degree) + 1)
      return "a composed polynomial's degree does not match its coefficients";
  if (std::all_of(D.coef.begin(), D.coef.end(), [](Real48 c) { return c.ToExtended() == 0; }))
    return "a composition succeeded with a zero characteristic polynomial";
  return {};
}

}  // namespace detail

// `bytes` must be a scheme file that ParseSchemeBytes accepts.
inline std::string ExerciseRuns(const std::vector<std::uint8_t>& bytes, RunCounts& counts) {
  ScriptedHost host(InstanceTempFolder());
  host.escapeAfterChecks = kFuzzEvaluations;
  Workbench bench(host);
  auto scheme = std::make_unique<Scheme>(BlockFamilies());
  ParseSchemeBytes(bytes, *scheme);
  bench.AdoptScheme(std::move(scheme));
  RunSettings& settings = bench.settings();

  // Twenty constant steps.
  settings.VariableStep = settings.VariableStepChecked = false;
  if (!bench.RunCommand()) return {};
  const int promptsBefore = host.PromptCount();
  host.QueueAnswer({"0.05", "1"});
  bench.SolveCommand();
  // The variable step, where the scheme allows it.
  bench.EditCommand();
  settings.VariableStep = settings.VariableStepChecked = true;
  if (bench.RunCommand() && settings.VariableStep) {
    host.QueueAnswer({"1", "0.01"});
    bench.SolveCommand();
  }
  counts.runs += host.PromptCount() - promptsBefore;
  if (!bench.RunCommand() || !bench.scheme().Compiled) return {};

  // The transfer function at every probe from the first blocks as entries.
  const CompiledScheme& compiled = *bench.scheme().Compiled;
  std::vector<FrequencyBlock*> probes;
  for (const auto& block : bench.scheme().BlockList())
    if (auto* probe = dynamic_cast<FrequencyBlock*>(block.get())) probes.push_back(probe);
  const int count = static_cast<int>(compiled.BlocksByNumber.size());
  for (FrequencyBlock* probe : probes)
    for (int entry = 1; entry <= std::min(count, kFuzzEntries); ++entry) {
      Polynomial N, D;
      CompositionBudget budget(kFuzzCompositionBudget);
      if (!ComposeTransferFunction(compiled.BlocksByNumber, compiled.Connections, entry,
                                   probe->Number, N, D, budget)
               .ok)
        continue;
      ++counts.compositions;
      if (std::string failure = detail::CheckComposed(N, D); !failure.empty()) return failure;
    }

  // Every method built so far, at every probe, with its dialogs answered as shown.
  std::vector<const MethodItem*> methods;
  for (int list = static_cast<int>(MethodList::Character);
       list <= static_cast<int>(MethodList::Harmonic); ++list)
    for (const MethodItem& item : MethodItems(static_cast<MethodList>(list)))
      if (item.run) methods.push_back(&item);
  if (methods.empty()) return {};
  AnalysisSession& analysis = bench.analysis();
  for (FrequencyBlock* probe : probes) {
    AnalysisSession::CommandBudget budget(analysis, kFuzzCompositionBudget);
    host.QueueAnswer({"1"});  // the entry block
    bench.OpenBlock(probe->Number);
    for (const MethodItem* method : methods) {
      for (int i = 0; i < 20; ++i) host.QueueAnswer({});
      analysis.ChooseMethod(*method);
      ++counts.methods;
    }
  }
  return {};
}

}  // namespace veltan::fuzzing
