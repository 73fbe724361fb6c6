// Block parameters: the record, its declaration and rule, the registry of marked parameters, the
// generic parameter dialog, the parameter-table rows, and the number texts they use.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Real48.h"

namespace veltan {

class ParameterPrompt;

struct ParameterRecord {
  Real48 value;
  std::uint8_t mark = 0;  // 1: takes part in optimization and parameter studies
  std::string name;       // at most 254 characters; not stored in files
};

// A parameter that does not exist or a value its block refuses; the message names the block.
class ParameterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a value typed for a parameter must be, beyond a finite number: a range (each end open or
// closed), not zero, a whole number. The default admits every finite value.
struct ParameterRule {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool lowOpen = false;   // the value must be above `low`, not merely at it
  bool nonZero = false;   // the law divides by it
  bool whole = false;     // a count or a number of something

  // Why `value` breaks the rule, in words after the parameter's name ("must be 0 or more");
  // empty when it keeps it.
  std::string Breach(Extended value) const;
};

// Rules the declarations share.
inline constexpr ParameterRule kAnyValue{};
inline constexpr ParameterRule kNotZero{.nonZero = true};
inline constexpr ParameterRule kNotNegative{.low = 0};
inline constexpr ParameterRule kPositive{.low = 0, .lowOpen = true};
inline constexpr ParameterRule WholeFrom(double low, double high) {
  return {.low = low, .high = high, .whole = true};
}

// A type's declaration of one parameter: stored name, dialog label, default value, the rule a
// typed value keeps, and its unit where it has one ("s", "rad/s").
struct ParameterDeclaration {
  const char* name;
  const char* label;
  double defaultValue;
  ParameterRule rule = {};
  const char* unit = "";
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

// The dialog every block asks its parameters in: the rows' values, names and marks. A value set
// without the dialog goes by the parameter's name (SetParameter in scheme/BlockObject.h).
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

 private:
  bool Show(const std::vector<Row>& rows, bool withMarks, const char* caption);
  ParameterPrompt& prompt_;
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
