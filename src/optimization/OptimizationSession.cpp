#include "optimization/OptimizationSession.h"

#include <algorithm>

#include "methods/AnalysisSession.h"
#include "blocks/RecordingBlocks.h"
#include "scheme/CellCodes.h"

namespace veltan {

std::optional<int> CriterionForCode(int code) {
  switch (code) {
    case 40:
      return kIntegralE2;
    case 41:
      return kIntegralE2Derivative;
    case 42:
      return kMaximum;
    case 44:
      return kT1max;
    case 45:
      return kIntegralX2;
    default:
      return std::nullopt;
  }
}

OptimizationSession::OptimizationSession(Host& host, ParameterDialog& dialog,
                                         ParameterRegistry& registry, RunSettings& runSettings,
                                         RunState& runState, AnalysisSession& analysis,
                                         CompiledSchemeAccess compiledScheme)
    : host_(host),
      dialog_(dialog),
      registry_(registry),
      runSettings_(runSettings),
      runState_(runState),
      analysis_(analysis),
      compiledScheme_(std::move(compiledScheme)) {
  formula_.Parse(settings_.formula, 0);
}

// --- the window ---------------------------------------------------------------------------------

void OptimizationSession::OpenCriterionBlock(BlockObject& block) {
  criterionBlock_ = block.Number;
  Activate();
  if (showWindow) showWindow();
}

void OptimizationSession::Activate() {
  page_ = kCriteriaPage;
  ChooseCriterion(settings_.criterion);
}

void OptimizationSession::ChooseCriterion(int index) {
  settings_.criterion = std::clamp(index, 0, kWindowCriteria - 1);
  if (UserPageVisible()) RefillGrid();
  if (!UserPageVisible() && page_ == kUserPage) page_ = kCriteriaPage;
}

void OptimizationSession::ChooseMethod(int index) {
  if (!MethodsEnabled()) return;
  settings_.method = std::clamp(index, 0, kWindowMethods - 1);
}

void OptimizationSession::ShowPage(Page page) {
  page_ = page == kUserPage && !UserPageVisible() ? kCriteriaPage : page;
}

void OptimizationSession::EditFormula(const std::string& text) {
  settings_.formula = text;
  formula_.Parse(text, static_cast<int>(grid_.size()));
}

SearchMethod OptimizationSession::MethodToRun() const {
  if (!MethodsEnabled()) return SearchMethod::Poisk2;
  return static_cast<SearchMethod>(std::clamp(settings_.method, 0, kWindowMethods - 1));
}

void OptimizationSession::RefillGrid() {
  grid_.clear();
  if (Scheme* scheme = compiledScheme_()) {
    registry_.Clear();
    for (const auto& block : scheme->BlockList()) block->RegisterParameters(registry_);
    for (int i = 0; i < registry_.Count(); ++i)
      grid_.emplace_back(std::string(1, CriterionFormula::kLetters[i]), registry_.Entry(i).name);
  }
  formula_.Parse(settings_.formula, static_cast<int>(grid_.size()));
}

// --- plain runs ---------------------------------------------------------------------------------

void OptimizationSession::ArmRun(Scheme& scheme, RunContext& run) {
  run.criterion = static_cast<std::uint8_t>(settings_.criterion);
  run.userCriterion = nullptr;
  if (settings_.criterion != kUserCriterion) return;
  ParameterRegistry marked;
  for (const auto& block : scheme.BlockList()) block->RegisterParameters(marked);
  formula_.Parse(settings_.formula, marked.Count());
  for (int i = 0; i < marked.Count(); ++i) formula_.SetVariable(i, marked.Entry(i).value);
  if (formula_.Valid()) run.userCriterion = &formula_;
}

// --- the search's graph
// ---------------------------------------------------------------------------

GraphRequest OptimizationSession::HistoryGraph() const {
  GraphRequest request;
  request.plotKind = 0;
  GraphCurve curve;
  curve.caption = "Criterion";
  for (const auto& [evaluations, value] : outcome_.history) {
    if (!curve.x.empty()) {
      // A step: the best value holds until the next improvement.
      curve.x.push_back(evaluations);
      curve.y.push_back(curve.y.back());
    }
    curve.x.push_back(evaluations);
    curve.y.push_back(static_cast<double>(value));
  }
  if (!curve.x.empty() && outcome_.evaluations > curve.x.back()) {
    curve.x.push_back(outcome_.evaluations);
    curve.y.push_back(curve.y.back());
  }
  request.curves.push_back(std::move(curve));
  return request;
}

BlockObject* OptimizationSession::FindCriterionBlock(Scheme& scheme) {
  if (BlockObject* block = scheme.Block(criterionBlock_);
      block && block->Code == kOptimizationCriterion)
    return block;
  for (const auto& block : scheme.BlockList())
    if (block->Code == kOptimizationCriterion) {
      criterionBlock_ = block->Number;
      return block.get();
    }
  return nullptr;
}

FrequencyBlock* OptimizationSession::FindProbe(Scheme& scheme) {
  if (auto* probe = dynamic_cast<FrequencyBlock*>(scheme.Block(analysis_.LastProbe())))
    return probe;
  for (const auto& block : scheme.BlockList())
    if (auto* probe = dynamic_cast<FrequencyBlock*>(block.get())) return probe;
  return nullptr;
}

}  // namespace veltan
