// The parameter schedule: a block that changes marked parameters of other blocks at given
// moments of model time, so that one run passes through several operating modes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scheme/BlockObject.h"

namespace veltan {

// 78: for every driven parameter p and its regions i = 1..n_p in order, once t >= time[p][i]
// the parameter takes value[p][i], so with ascending times the last region reached decides. t is
// the block's own clock, (steps taken) h. Open collects the marked parameters through the
// registry (at most its 10 entries) and asks each one's region count and its regions' times and
// values; reset gives every driven parameter back the value it had when the schedule was set.
// A driven parameter is known by its block's place and code and its index there, so a block
// erased or replaced since is simply no longer driven. The schedule is not kept in files (the
// marks it follows are not either).
class ParameterSchedule final : public BlockObject {
 public:
  static constexpr int kMaxParameters = ParameterRegistry::kCapacity;
  static constexpr int kMaxRegions = 50;

  struct Driven {
    std::uint8_t column = 0, row = 0, code = 0;
    int index = 0;     // the record's index among its block's parameters
    std::string name;  // as registered ("K5")
    Real48 initial;    // the value when the schedule was set
  };

  ParameterSchedule();
  void Open(OpenContext& context) override;
  void Step(const RunContext& run) override;
  void ResetState(const RunContext& run) override;

  const std::vector<Driven>& DrivenParameters() const { return driven_; }
  int Regions(int p) const { return regions_[p]; }
  Real48 Time(int p, int i) const { return times_[p][i]; }
  Real48 Value(int p, int i) const { return values_[p][i]; }

 private:
  using Table = std::array<std::array<Real48, kMaxRegions>, kMaxParameters>;
  std::vector<Driven> driven_;
  std::array<int, kMaxParameters> regions_{};
  Table times_, values_;
  // Resolved at reset: the driven records and their blocks, null for a parameter whose block is
  // gone.
  struct Target {
    BlockObject* block = nullptr;
    ParameterRecord* record = nullptr;
  };
  static void Set(const Target& target, Real48 value);
  std::vector<Target> targets_;
  std::int64_t ticks_ = 0;
  std::int32_t lastStep_ = 0;
};

}  // namespace veltan
