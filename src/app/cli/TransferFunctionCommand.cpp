// tf: the transfer function from an entry block to every frequency-characteristics block, as
// "N:"/"D:" lines and, with --json, one document.
#include <iostream>

#include "app/cli/Cli.h"
#include "app/cli/Json.h"
#include "blocks/RecordingBlocks.h"
#include "scheme/Parameters.h"

namespace veltan::cli {

namespace {

std::string Coefficients(const Polynomial& p) {
  std::string line;
  for (const auto& c : p.coef) line += ' ' + Number(c);
  return line;
}

Json CoefficientsJson(const Polynomial& p) {
  Json array = Json::MakeArray();
  for (const auto& c : p.coef) array.Push(Json(Extended(c)));
  return array;
}

}  // namespace

int TransferFunctionCommand(const Arguments& args, ScriptedHost& host) {
  if (!args.Has("--entry")) return Usage("tf needs --entry K");
  // Entry 0 would ask for the probe's own transfer function, which a batch run cannot type.
  int entry = 0;
  std::string problem;
  if (!EntryOption(args, entry, problem)) return Usage(problem);
  auto bench = OpenBench(host, args.positional[0]);
  if (!bench) return kReportedError;
  std::vector<FrequencyBlock*> probes;
  for (const auto& block : bench->scheme().BlockList())
    if (auto* probe = dynamic_cast<FrequencyBlock*>(block.get())) probes.push_back(probe);
  if (probes.empty()) {
    host.ShowError("The scheme has no frequency-characteristics block (code 60)");
    return kReportedError;
  }
  if (!bench->RunCommand()) return kReportedError;
  bench->analysis().SetMode(AnalysisMode::Character);
  AnalysisSession::CommandBudget budget(bench->analysis());
  ProbeInput input;
  input.entry = entry;
  AnalysisSession::PresetProbeInput preset(bench->analysis(), input);
  Json composed = Json::MakeArray();
  for (FrequencyBlock* probe : probes) {
    if (budget.Spent()) break;  // refused once with its message; the other probes would be too
    const size_t errorsBefore = host.Lines("error: ").size();
    bench->OpenBlock(probe->Number);
    if (host.Lines("error: ").size() != errorsBefore) continue;
    std::cout << "N:" << Coefficients(probe->AnalysedNumerator) << '\n';
    std::cout << "D:" << Coefficients(probe->AnalysedDenominator) << '\n';
    composed.Push(Json::MakeObject()
                      .Set("probe", probe->Number)
                      .Set("entry", entry)
                      .Set("N", CoefficientsJson(probe->AnalysedNumerator))
                      .Set("D", CoefficientsJson(probe->AnalysedDenominator)));
  }
  const int status = Status(host);
  // One document for every probe composed; a failed command leaves the file as it was.
  if (status == kOk && args.Has("--json"))
    WriteText(args.Option("--json"), Json::MakeObject().Set("probes", std::move(composed)).Dump(),
              host);
  return Status(host);
}

}  // namespace veltan::cli
