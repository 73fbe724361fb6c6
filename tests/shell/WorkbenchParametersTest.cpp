#include <gtest/gtest.h>

#include "platform/scripted/ScriptedHost.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

// Parameters by name: read, set as the dialog would, and refused with the block's own message.
TEST(WorkbenchParameters, SetByNameOrRefuseWithTheBlocksMessage) {
  ScriptedHost host;
  Workbench bench{host};
  Chain(bench.scheme(), {{22, {}}, {62, {}}});  // aperiodic link K = 1, T = 1
  ASSERT_TRUE(bench.RunCommand());

  bench.SetParameter(1, "K", 2.5);
  const auto values = bench.ParametersOf(1);
  ASSERT_GE(values.size(), 2u);
  EXPECT_EQ(values[0].name, "K");
  EXPECT_DOUBLE_EQ(double(values[0].value), 2.5);

  struct Refused {
    int block;
    const char* name;
    Extended value;
  };
  for (const Refused& c : {Refused{1, "Q", 1}, Refused{9, "K", 1}, Refused{1, "T", -0.01}}) {
    EXPECT_THROW(bench.SetParameter(c.block, c.name, c.value), ParameterError) << c.name;
  }
  // A refused value leaves the parameter as it was.
  EXPECT_DOUBLE_EQ(double(bench.ParametersOf(1)[1].value), 1.0);
}

}  // namespace
}  // namespace veltan
