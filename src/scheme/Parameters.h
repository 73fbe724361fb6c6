// Block parameters: the record, the registry of marked parameters, the generic parameter dialog
// with its silent substitution, the parameter-table rows, and the number texts they use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Real48.h"

namespace veltan {

class ParameterPrompt;

struct ParameterRecord {
  Real48 value;
  std::uint8_t mark = 0;  // 1: takes part in optimization and parameter studies
  std::string name;       // at most 254 characters; not stored in files
};

// A type's declaration of one parameter: stored name, dialog label, default value.
struct ParameterDeclaration {
  const char* name;
  const char* label;
  double defaultValue;
};

// The parameters the user marked, collected for optimization and studies (at most 10).
class ParameterRegistry {
 public:
  static constexpr int kCapacity = 10;
  void Clear() { count_ = 0; }
  // Registers a marked record under its block number (renaming it "K" -> "K5"). Returns false
  // when the record is marked but the registry is full; the record is then not stored.
  bool RegisterParameter(ParameterRecord& record, int blockNumber);
  int Count() const { return count_; }
  ParameterRecord& Entry(int i) { return *entries_.at(i); }

 private:
  std::array<ParameterRecord*, kCapacity> entries_{};
  int count_ = 0;
};

// Value text of the dialog: 11 decimals in a 14-character field, trailing zeros stripped to one.
std::string FormatParameter(Extended value);
// Number typed by the user: "." decimal separator; a trailing "Pi"/"pi" multiplies by pi.
// Empty when the text is not a number.
std::optional<Extended> ParseParameterText(const std::string& text);
// General format: `precision` significant digits, fixed unless the number needs scientific form
// (exponent from `precision` up or below -5), exponent with at least `exponentDigits` digits.
std::string FormatGeneral(Extended value, int precision, int exponentDigits);

// The dialog state shared by every block: the rows' values, names and marks, and the pending row
// through which the parameter table hands a value to a block without showing the dialog.
class ParameterDialog {
 public:
  static constexpr const char* kCaption = "Input Parameters:";
  explicit ParameterDialog(ParameterPrompt& prompt) : prompt_(prompt) {}

  struct Row {
    const char* label;
    Real48* value;
    std::uint8_t* mark;  // null: the mark box is disabled (EditValues)
  };
  // Rows 1..6 with mark boxes. Returns true when the values were accepted. A block that asks in
  // several dialogs may give each its own heading as the caption.
  bool EditParameters(const std::vector<Row>& rows, const char* caption = kCaption);
  // Rows 1..4 without mark boxes; false when cancelled.
  bool EditValues(const std::vector<Row>& rows, const char* caption = kCaption);

  // Silent substitution: the next EditParameters only replaces row `row` (1-based) by `value`.
  void SetPending(int row, Extended value) {
    pendingRow_ = row;
    pendingValue_ = value;
  }
  void SetSilent(bool silent) { silent_ = silent; }
  void ClearPending() { pendingRow_ = 0; }
  // What a silent substitution hands over, for a block that asks its parameters in several
  // dialogs and so applies the pending row (its parameter-table row) itself.
  bool Silent() const { return silent_; }
  int PendingRow() const { return pendingRow_; }
  Extended PendingValue() const { return pendingValue_; }

 private:
  bool Show(const std::vector<Row>& rows, bool withMarks, const char* caption);
  ParameterPrompt& prompt_;
  bool silent_ = false;
  int pendingRow_ = 0;
  Extended pendingValue_ = 0;
};

// The parameter table: rows of 4 cells ("№ Блока", "Название", "Параметр", "Значение").
struct ParameterTableRow {
  std::string number, blockName, parameter, value;
  Extended exactValue = 0;  // the stored value behind the `value` text
};

class ParameterTable {
 public:
  std::vector<ParameterTableRow> rows;
  // A type lists its parameters: the first fills the row of the block, the rest add rows.
  void ListParameter(bool first, const std::string& name, Extended value);
  // The base listing of a type without parameters removes the row reserved for the block.
  void RemoveLastRow() {
    if (!rows.empty()) rows.pop_back();
  }
};

// Table value text: general format, 9 digits, exponent of at least 4 digits.
std::string FormatTableValue(Extended value);

}  // namespace veltan
