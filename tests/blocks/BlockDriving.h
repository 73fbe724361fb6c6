// Driving one block by hand: sources whose outputs (and codes) a test sets, the block's inputs
// wired to them, and a run context stepped one step at a time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scripted/ScriptedHost.h"
#include "blocks/BlockFactory.h"
#include "scheme/BlockObject.h"
#include "scheme/Parameters.h"
#include "support/Opening.h"

namespace veltan {

// A source the test sets by hand; its code tells the block whether it is a selector.
struct Source final : BlockObject {
  explicit Source(std::uint8_t code = 33, Extended value = 0) {
    Code = code;
    Output = value;
  }
};

inline std::unique_ptr<BlockObject> MakeBlock(int code, const std::vector<Extended>& values = {}) {
  auto block = CreateBlock(code);
  for (size_t i = 0; i < values.size(); ++i) block->Parameters().at(i).value = values[i];
  return block;
}

// A block with sources in its input slots, in order.
struct Driven {
  std::unique_ptr<BlockObject> block;
  std::vector<std::unique_ptr<Source>> sources;
  RunContext run;

  Driven(int code, const std::vector<Extended>& values, const std::vector<std::uint8_t>& codes,
         Extended h = 0.01L, std::int32_t N = 1000)
      : block(MakeBlock(code, values)) {
    for (size_t i = 0; i < codes.size(); ++i) {
      sources.push_back(std::make_unique<Source>(codes[i]));
      block->Inputs[i] = sources.back().get();
    }
    run.h = Real48(h);  // as the run settings hold it
    run.N = N;
    run.endTime = h * N;
  }
  void Reset() {
    run.k = 0;
    block->ResetState(run);
  }
  // One step with the sources at the given values; the block's output after it.
  Extended Step(const std::vector<Extended>& inputs) {
    for (size_t i = 0; i < inputs.size() && i < sources.size(); ++i) sources[i]->Output = inputs[i];
    block->Step(run);
    ++run.k;
    return block->Output;
  }
  Extended Step(Extended x) { return Step(std::vector<Extended>{x}); }
};

// What a block writes to a file, read back as reals.
inline std::vector<double> StoredReals(const BlockObject& block) {
  BinaryWriter out;
  block.SaveToFile(out);
  std::vector<double> values;
  BinaryReader in(out.Bytes());
  while (in.Remaining() >= 6) values.push_back(in.ReadReal48().ToDouble());
  return values;
}

// The parameter table's rows of a block: name and value.
inline std::vector<std::pair<std::string, double>> ListedRows(const BlockObject& block) {
  ParameterTable table;
  table.rows.push_back({"1", "name", "", "", 0});
  block.ListParameters(table);
  std::vector<std::pair<std::string, double>> rows;
  for (const auto& row : table.rows)
    rows.push_back({row.parameter, static_cast<double>(row.exactValue)});
  return rows;
}

// A host and a dialog to open blocks with; answers are queued on the host.
struct OpenedBy {
  ScriptedHost host;
  ParameterDialog dialog{host};
  RunContext run;
  Opening opening{host, dialog, run};
  OpenContext& context = opening.context;
};

inline void ExpectNear(Extended expected, Extended actual, const std::string& what,
                       double relative = 1e-11) {
  EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(actual),
              relative * std::max<double>(1, std::fabs(static_cast<double>(expected))))
      << what;
}

}  // namespace veltan
