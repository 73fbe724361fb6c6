// The user criterion: a formula over e (the input of the optimization block, the error) and the
// letters a, b, c, d, f, g, h, i, j, k (the marked parameters in the order they were collected;
// e is not one of them), integrated by the optimization block over the run. The formula is
// parsed and evaluated by muParser with its own operators, functions and constants only: a name
// it does not know is an error, and nothing in a formula reaches a file, a program or a shell.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "scheme/BlockObject.h"

namespace mu {
class Parser;
}

namespace veltan {

class CriterionFormula final : public UserCriterion {
 public:
  // The variable letters, one per marked parameter.
  static constexpr std::string_view kLetters = "abcdfghijk";
  static constexpr const char* kNoError = "No Error";

  CriterionFormula();
  ~CriterionFormula() override;
  CriterionFormula(const CriterionFormula&) = delete;
  CriterionFormula& operator=(const CriterionFormula&) = delete;

  // Parses `text` over e and the first `variables` letters (0..10). Returns the status: "No
  // Error", or the parser's message with the position of the fault.
  const std::string& Parse(const std::string& text, int variables);
  bool Valid() const { return valid_; }
  const std::string& Status() const { return status_; }
  const std::string& Text() const { return text_; }
  int Variables() const { return variables_; }

  // The value of letter `index` (0 for a, 1 for b, ...).
  void SetVariable(int index, Extended value);
  // f(e) with the letters as set; NaN when the formula did not parse.
  Extended Value(Extended e) const override;
  // Whether a value since the last call was not a finite number (1/0, sqrt(-1)); clears it.
  bool TakeNotFinite() const { return std::exchange(notFinite_, false); }

 private:
  std::unique_ptr<mu::Parser> parser_;
  mutable double e_ = 0;
  std::array<double, kLetters.size()> letters_{};
  std::string text_, status_ = kNoError;
  int variables_ = 0;
  bool valid_ = false;
  mutable bool notFinite_ = false;
};

}  // namespace veltan
