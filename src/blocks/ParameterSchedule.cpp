/*
 * Drives marked parameters of other blocks through a schedule of regions in model time, so one run
 * passes through several settings. Open rebuilds the parameter registry from every block and
 * records where each registered record lives: its block's column, row and code, and its index
 * there. It then asks region counts, times and values on copies and commits them only when every
 * dialog was accepted. ResetState must run before Step: it finds the live blocks at those places,
 * keeps pointers to their records as targets and writes back each initial value. Step then writes
 * scheduled values through Set, so the owning block notes each change.
 */
#include "blocks/ParameterSchedule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/Host.h"

namespace veltan {

namespace {

constexpr const char* kHeading = "Области разбиения";

// The block owning `record`, and the record's index there.
const BlockObject* OwnerOf(const ParameterRecord& record,
                           const std::vector<std::unique_ptr<BlockObject>>& blocks, int& index) {
  // The match is by address, so a record is found only if it is the very element inside some
  // block's parameter vector. When nothing matches, the result is null and `index` is left as it
  // was.
  for (const auto& block : blocks) {
    const auto& records = block->Parameters();
    for (size_t i = 0; i < records.size(); ++i)
      if (&records[i] == &record) {
        index = static_cast<int>(i);
        return block.get();
      }
  }
  return nullptr;
}

// Counts every record with a non-zero mark across all blocks; Open compares this with the
// registry's count to see whether some marked parameters were left out.
int MarkedCount(const std::vector<std::unique_ptr<BlockObject>>& blocks) {
  int count = 0;
  for (const auto& block : blocks)
    for (const auto& record : block->Parameters()) count += record.mark != 0;
  return count;
}

}  // namespace

ParameterSchedule::ParameterSchedule() {
  for (auto* table : {&times_, &values_})
    for (auto& row : *table) row.fill(1);
  regions_.fill(1);
}

void ParameterSchedule::Open(OpenContext& context) {
  ParameterRegistry& registry = context.registry;
  registry.Clear();
  for (const auto& block : context.blocks) block->RegisterParameters(registry);
  const int count = registry.Count();
  // With nothing registered, no parameter is driven, but the region tables keep their values for
  // the next Open.
  if (count == 0) {
    driven_.clear();
    return;
  }
  // The notice only informs the user; the loop below still drives just the registered entries.
  if (MarkedCount(context.blocks) > count)
    context.host.ShowNotice("Only the first " + std::to_string(count) +
                            " marked parameters can be scheduled.");

  std::vector<Driven> driven;
  for (int p = 0; p < count; ++p) {
    ParameterRecord& record = registry.Entry(p);
    Driven entry;
    // Without an owner, column, row, code and index stay 0, and ResetState will resolve the entry
    // only if a block at that place and code exists.
    if (const BlockObject* owner = OwnerOf(record, context.blocks, entry.index)) {
      entry.column = owner->Column;
      entry.row = owner->Row;
      entry.code = owner->Code;
    }
    entry.name = record.name;
    entry.initial = record.value;
    driven.push_back(entry);
  }
  // The regions are asked on copies; a cancelled dialog keeps the schedule as it was.
  auto regions = regions_;
  auto times = times_, values = values_;
  for (int p = 0; p < count; ++p) {
    const std::string& name = driven[p].name;
    // The region count is edited as a real and turned back into a whole count below.
    Real48 n = regions[p];
    const std::string countLabel = "bloc  " + name + "  n";
    // Returning here, or at the next dialog, leaves driven_ and all three tables as they were
    // before Open.
    if (!context.dialog.EditValues({{countLabel.c_str(), &n, nullptr}}, kHeading)) return;
    // Rounded after clamping to 0..kMaxRegions: 3.6 gives 4, -2 gives 0, 80 gives 50. With 0
    // regions the parameter only ever holds its initial value.
    regions[p] = static_cast<int>(std::lround(std::clamp<Extended>(n, 0, kMaxRegions)));
    for (int i = 0; i < regions[p]; ++i) {
      const std::string number = std::to_string(i + 1);
      const std::string timeLabel = "t" + number;
      // For n = 3 and name K5, the value labels read "K5  t1<t<t2", "K5  t2<t<t3" and, for the
      // last region, "K5  t>t3".
      const std::string valueLabel =
          name + "  t" +
          (i + 1 < regions[p] ? number + "<t<t" + std::to_string(i + 2) : ">t" + number);
      if (!context.dialog.EditValues({{timeLabel.c_str(), &times[p][i], nullptr},
                                      {valueLabel.c_str(), &values[p][i], nullptr}},
                                     kHeading))
        return;
    }
  }
  // Committed only after every dialog was accepted, so the schedule and its driven list always
  // match each other.
  driven_ = std::move(driven);
  regions_ = regions;
  times_ = times;
  values_ = values;
}

void ParameterSchedule::ResetState(const RunContext& run) {
  Output = 0;
  ticks_ = 0;
  // The lowest step index, so the first Step always sees a new step and advances the clock.
  lastStep_ = std::numeric_limits<std::int32_t>::min();
  targets_.assign(driven_.size(), Target{});
  if (!run.blocks) return;
  for (size_t p = 0; p < driven_.size(); ++p) {
    const Driven& d = driven_[p];
    for (const auto& block : *run.blocks) {
      // Every block with the same place and code is tried, so the last match wins; an index past
      // its parameter list leaves the target null.
      if (block->Column != d.column || block->Row != d.row || block->Code != d.code) continue;
      if (d.index < static_cast<int>(block->Parameters().size()))
        targets_[p] = {block.get(), &block->Parameters()[d.index]};
    }
    // Writes the value captured at Open; Set ignores a null target, so an unresolved parameter is
    // skipped.
    Set(targets_[p], d.initial);
  }
}

// A driven value changes as any parameter does: its block counts the change.
void ParameterSchedule::Set(const Target& target, Real48 value) {
  if (!target.record) return;
  target.record->value = value;
  target.block->NoteParameterChange();
}

void ParameterSchedule::Step(const RunContext& run) {
  if (run.variableStep) {
    // The evaluations of a variable step go back in time when a step is retried: each sets the
    // values its own time calls for, the initial ones before the first region.
    for (size_t p = 0; p < targets_.size(); ++p) {
      if (!targets_[p].record) continue;
      // Recomputed from the initial value on every evaluation, so a retried step at an earlier t
      // gets the values of that earlier time, not those of a later one.
      Real48 value = driven_[p].initial;
      for (int i = 0; i < regions_[p]; ++i)
        if (run.t >= Extended(times_[p][i])) value = values_[p][i];
      Set(targets_[p], value);
    }
    return;
  }
  // The clock moves once per step of the run.
  if (run.k != lastStep_) {
    lastStep_ = run.k;
    ++ticks_;
  }
  const Extended t = run.h * ticks_;
  for (size_t p = 0; p < targets_.size(); ++p) {
    if (!targets_[p].record) continue;
    // Every region already reached is written in index order, so the last one written wins. With
    // times that do not ascend, the reached region with the highest index decides.
    for (int i = 0; i < regions_[p]; ++i)
      if (t >= Extended(times_[p][i])) Set(targets_[p], values_[p][i]);
  }
}

}  // namespace veltan
