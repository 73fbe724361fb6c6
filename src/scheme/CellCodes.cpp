/*
 * Answers the cell-code tests that depend on a block's descriptor; a code with no descriptor
 * passes neither test.
 */
#include "scheme/CellCodes.h"

#include "scheme/BlockFactory.h"

namespace veltan {

bool IsComposable(int code) {
  const BlockDescriptor* block = DescribeBlock(code);
  return block && block->composable;
}

bool IsConstantStepCode(int code) {
  const BlockDescriptor* block = DescribeBlock(code);
  return block && block->constantStep;
}

}  // namespace veltan
