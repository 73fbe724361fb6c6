/*
 * Gives the default behaviour every block type inherits: wiring its inputs from the connection
 * matrix, and keeping one parameter record per declaration for the dialog, the registry, the file
 * and the parameter table. The free functions get and set a parameter by name through
 * NamedParameters and StoreParameter, so types that override those two are handled too.
 * SetParameter checks a value against the parameter's rule, the 6-byte real range and the block's
 * RunRefusal before it counts as a change, and throws ParameterError naming the block otherwise.
 */
#include "scheme/BlockObject.h"

#include <algorithm>
#include <cmath>

#include "scheme/Catalogue.h"

namespace veltan {

// ownNumber is 1-based and At(j, own) is what source j feeds this block; an ownNumber outside the
// matrix leaves every input null. blocksByNumber[j] is block number j + 1.
void BlockObject::LinkInputs(std::uint8_t ownNumber, const ConnectionMatrix& matrix,
                             const std::vector<BlockObject*>& blocksByNumber) {
  Inputs.fill(nullptr);
  const int own = ownNumber - 1;
  const int count = matrix.Size();
  if (own < 0 || own >= count) return;
  auto link = [&](int j) { return matrix.At(j, own); };
  switch (InputFamilyOf(Code)) {
    // Each connected source overwrites Inputs[0], so when several feed a single-input block the
    // highest-numbered one wins.
    case InputFamily::Single:
      for (int j = 0; j < count; ++j)
        if (link(j) != 0) Inputs[0] = blocksByNumber[j];
      break;
    case InputFamily::UpToThree:
    case InputFamily::UpToSeven: {
      const int slots = InputFamilyOf(Code) == InputFamily::UpToSeven ? 7 : 3;
      int next = 0;
      // Sources beyond the type's slots are ignored.
      for (int j = 0; j < count && next < slots; ++j)
        if (link(j) != 0) Inputs[next++] = blocksByNumber[j];
      break;
    }
    // The source linked with the family's kind (2 for MinusFirst, 1 for PlusFirst) takes slot 0, a
    // later one overwriting it; the rest fill slots 1 and 2 in number order and any further ones
    // are dropped. Example, MinusFirst with block 3 linked 1, block 4 linked 2, block 7 linked 1:
    // Inputs[0] is block 4, Inputs[1] block 3, Inputs[2] block 7.
    case InputFamily::MinusFirst:
    case InputFamily::PlusFirst: {
      const std::uint8_t firstKind = InputFamilyOf(Code) == InputFamily::MinusFirst ? 2 : 1;
      int next = 1;
      for (int j = 0; j < count; ++j) {
        if (link(j) == 0) continue;
        if (link(j) == firstKind)
          Inputs[0] = blocksByNumber[j];
        else if (next < 3)
          Inputs[next++] = blocksByNumber[j];
      }
      break;
    }
  }
}

// Discards any earlier values: one record per declaration, with its default and its declared name.
void BlockObject::SetDefaults() {
  parameters_.assign(declarations_.size(), {});
  for (size_t i = 0; i < declarations_.size(); ++i) {
    parameters_[i].value = declarations_[i].defaultValue;
    parameters_[i].name = declarations_[i].name;
  }
}

// The dialog rows point into parameters_, so edits land in the records directly; a block without
// parameters opens no dialog.
void BlockObject::Open(OpenContext& context) {
  if (parameters_.empty()) return;
  std::vector<ParameterDialog::Row> rows;
  for (size_t i = 0; i < parameters_.size(); ++i)
    rows.push_back({declarations_[i].label, &parameters_[i].value, &parameters_[i].mark});
  context.dialog.EditParameters(rows);
}

void BlockObject::RegisterParameters(ParameterRegistry& registry) {
  for (auto& record : parameters_) registry.RegisterParameter(record, Number);
}

// One 6-byte real per record in record order, with no count: LoadFromFile must see the same number
// of records.
void BlockObject::SaveToFile(BinaryWriter& out) const {
  for (const auto& record : parameters_) out.WriteReal48(record.value);
}

// A file that ends early makes ReadReal48 throw FileReadError, leaving the records before it
// already overwritten.
void BlockObject::LoadFromFile(BinaryReader& in) {
  for (auto& record : parameters_) record.value = in.ReadReal48();
}

// With no parameters the table drops its last row; otherwise the first parameter is flagged so the
// table can start the block's row group.
void BlockObject::ListParameters(ParameterTable& table) const {
  if (parameters_.empty()) {
    table.RemoveLastRow();
    return;
  }
  for (size_t i = 0; i < parameters_.size(); ++i)
    table.ListParameter(i == 0, parameters_[i].name, parameters_[i].value);
}

std::vector<NamedParameter> BlockObject::NamedParameters() const {
  std::vector<NamedParameter> named;
  named.reserve(parameters_.size());
  for (size_t i = 0; i < parameters_.size(); ++i) {
    // Records beyond the declarations are listed by the name they carry, with no rule and no unit.
    if (i < declarations_.size())
      named.push_back({declarations_[i].name, Extended(parameters_[i].value),
                       declarations_[i].rule, declarations_[i].unit});
    else
      named.push_back({parameters_[i].name, Extended(parameters_[i].value), {}, ""});
  }
  return named;
}

// Declared names are searched first, so a record renamed by registration (say "K5") is still found
// by its declared name.
ParameterRecord* BlockObject::FindRecord(std::string_view name) {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (i < declarations_.size() && name == declarations_[i].name) return &parameters_[i];
  for (auto& record : parameters_)
    if (name == record.name) return &record;
  return nullptr;
}

bool BlockObject::StoreParameter(std::string_view name, Extended value) {
  ParameterRecord* record = FindRecord(name);
  if (!record) return false;
  record->value = Real48(value);
  return true;
}

std::string BlockWhere(const BlockObject& block) {
  return "Block " + std::to_string(block.Number) + " (" + BlockName(block.Code) + ")";
}

namespace {

std::vector<NamedParameter>::const_iterator FindNamed(const std::vector<NamedParameter>& named,
                                                       std::string_view name) {
  return std::find_if(named.begin(), named.end(),
                      [&](const NamedParameter& p) { return p.name == name; });
}

[[noreturn]] void NoSuchParameter(const BlockObject& block, std::string_view name,
                                  const std::vector<NamedParameter>& named) {
  std::string names;
  for (const auto& p : named) names += (names.empty() ? "" : ", ") + p.name;
  throw ParameterError(BlockWhere(block) + " has no parameter " + std::string(name) +
                       (names.empty() ? " (it has none)" : " (it has " + names + ")"));
}

}  // namespace

Extended GetParameter(const BlockObject& block, std::string_view name) {
  const auto named = block.NamedParameters();
  const auto it = FindNamed(named, name);
  if (it == named.end()) NoSuchParameter(block, name, named);
  return it->value;
}

void SetParameter(BlockObject& block, std::string_view name, Extended value,
                  const RunContext& next) {
  const auto named = block.NamedParameters();
  const auto it = FindNamed(named, name);
  if (it == named.end()) NoSuchParameter(block, name, named);
  // The negated comparison also refuses NaN, which fails every ordered test.
  if (const std::string breach = it->rule.Breach(value); !breach.empty())
    throw ParameterError(BlockWhere(block) + ": " + std::string(name) + " " + breach);
  // A stored parameter is a 6-byte real: a value beyond its range is refused, not overflowed.
  if (!(fabsl(value) <= Extended{Real48::kMax}))
    throw ParameterError(BlockWhere(block) + ": " + std::string(name) + " = " +
                         FormatGeneral(value, 6, 2) + " is beyond the range a parameter holds " +
                         "(1.7E+38 in size)");
  block.StoreParameter(name, value);
  // named holds every value taken before the store, so restoring them all undoes the change in
  // list order.
  if (const std::string refusal = block.RunRefusal(next); !refusal.empty()) {
    // Every value back as it was, in order: a degree before the coefficients it keeps.
    for (const auto& p : named) block.StoreParameter(p.name, p.value);
    throw ParameterError(BlockWhere(block) + ": " + refusal);
  }
  // Counted only for an accepted value, so a refused one leaves ParameterChanges unchanged.
  block.NoteParameterChange();
}

void SetParameter(BlockObject& block, std::string_view name, Extended value) {
  // A default RunContext judges the value against the default step of 0.01.
  SetParameter(block, name, value, RunContext{});
}

}  // namespace veltan
