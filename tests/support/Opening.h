// What a block's Open needs when a test opens a block on its own: an empty registry and an empty
// block list beside the test's host, dialog and run state.
#pragma once

#include <memory>
#include <vector>

#include "scheme/BlockObject.h"

namespace veltan {

struct Opening {
  Opening(Host& host, ParameterDialog& dialog, const RunContext& run,
          FrequencyAnalysis* analysis = nullptr)
      : context{dialog, host, run, registry, blocks, analysis} {}
  ParameterRegistry registry;
  std::vector<std::unique_ptr<BlockObject>> blocks;
  OpenContext context;
};

}  // namespace veltan
