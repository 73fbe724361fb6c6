// Parameter dialogs that differ from the declaration: rows in an order of their own. The parameter
// table and every setter name a parameter by its declared name, whatever its dialog row.
#pragma once

#include <initializer_list>

#include "scheme/BlockObject.h"

namespace veltan {

// Asks the declared parameters with the dialog rows in `order` (declaration indices). Returns
// whether the values were accepted.
inline bool EditParametersInOrder(OpenContext& context, BlockObject& block,
                                  std::initializer_list<int> order) {
  auto& records = block.Parameters();
  const auto declarations = block.ParameterDeclarations();
  std::vector<ParameterDialog::Row> rows;
  for (int i : order) rows.push_back({declarations[i].label, &records[i].value, &records[i].mark});
  return context.dialog.EditParameters(rows);
}

}  // namespace veltan
