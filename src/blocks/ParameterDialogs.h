// Parameter dialogs that differ from the declaration: rows in an order of their own, or a block
// that asks in several dialogs. The parameter table names a parameter by its row in the table,
// which follows the declaration (the file order); a silent substitution from the table therefore
// goes straight to that parameter instead of to the dialog row of the same number.
#pragma once

#include <initializer_list>

#include "scheme/BlockObject.h"

namespace veltan {

// During a silent substitution: gives parameter PendingRow (1-based, table order) of `records`
// the pending value and returns true. Returns false when the dialog is not silent.
inline bool TakeSilentValue(OpenContext& context, std::vector<ParameterRecord>& records) {
  if (!context.dialog.Silent()) return false;
  const int row = context.dialog.PendingRow();
  if (row >= 1 && row <= static_cast<int>(records.size()))
    records[row - 1].value = Real48(context.dialog.PendingValue());
  return true;
}

// Asks the declared parameters with the dialog rows in `order` (declaration indices). Returns
// whether the values were accepted.
inline bool EditParametersInOrder(OpenContext& context, BlockObject& block,
                                  std::initializer_list<int> order) {
  auto& records = block.Parameters();
  if (TakeSilentValue(context, records)) return true;
  const auto declarations = block.ParameterDeclarations();
  std::vector<ParameterDialog::Row> rows;
  for (int i : order) rows.push_back({declarations[i].label, &records[i].value, &records[i].mark});
  return context.dialog.EditParameters(rows);
}

}  // namespace veltan
