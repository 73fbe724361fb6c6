/*
 * Parse rejects an assignment, binds e_ and the first letters_ to a fresh muParser by address, and
 * compiles the formula with one trial evaluation. Only on success does it keep that parser.
 * SetVariable writes letters_ in place, and Value writes e_ and evaluates, so the letters must be
 * set after Parse and before Value. A result that is not finite sets a flag, which stays set until
 * TakeNotFinite reads it.
 */
#include "optimization/CriterionFormula.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>

namespace veltan {

namespace {

// The position of an assignment ("=" that is not part of "==", "<=", ">=", "!="), or npos. The
// letters stand for the parameters' values: a formula reads them and never changes them.
size_t AssignmentAt(const std::string& text) {
  // For example, "a<=b" and "a==b" pass, while "e=1" returns position 1.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') continue;
    const char before = i > 0 ? text[i - 1] : ' ';
    const char after = i + 1 < text.size() ? text[i + 1] : ' ';
    if (after == '=') {
      ++i;
      continue;
    }
    if (before == '<' || before == '>' || before == '!' || before == '=') continue;
    return i;
  }
  return std::string::npos;
}

}  // namespace

CriterionFormula::CriterionFormula() = default;
CriterionFormula::~CriterionFormula() = default;

const std::string& CriterionFormula::Parse(const std::string& text, int variables) {
  text_ = text;
  variables_ = std::clamp<int>(variables, 0, static_cast<int>(kLetters.size()));
  // Until this parse succeeds, Value returns NaN, even though parser_ may still hold an earlier
  // parser.
  valid_ = false;
  if (const size_t at = AssignmentAt(text); at != std::string::npos) {
    status_ = "Assignment is not allowed at position " + std::to_string(at);
    return status_;
  }
  // The parser is built locally, so a failed parse leaves parser_ unchanged.
  auto parser = std::make_unique<mu::Parser>();
  try {
    // muParser keeps these addresses, so e_ and letters_ must not move. That is why copying is
    // deleted.
    parser->DefineVar("e", &e_);
    for (int i = 0; i < variables_; ++i)
      parser->DefineVar(std::string(1, kLetters[i]), &letters_[i]);
    parser->SetExpr(text);
    e_ = 0;
    parser->Eval();  // compiles the formula: every syntax error shows here
  } catch (const mu::Parser::exception_type& error) {
    status_ = error.GetMsg();
    const int position = error.GetPos();
    // The position is added only when the message lacks one, after trailing dots and spaces are
    // trimmed: "Unexpected token." becomes "Unexpected token at position 3".
    if (position >= 0 && status_.find("position") == std::string::npos) {
      while (!status_.empty() && (status_.back() == '.' || status_.back() == ' '))
        status_.pop_back();
      status_ += " at position " + std::to_string(position);
    }
    return status_;
  }
  parser_ = std::move(parser);
  status_ = kNoError;
  valid_ = true;
  return status_;
}

void CriterionFormula::SetVariable(int index, Extended value) {
  // An index past variables_ is stored, but the formula cannot read it.
  if (index >= 0 && index < static_cast<int>(letters_.size()))
    letters_[index] = static_cast<double>(value);
}

Extended CriterionFormula::Value(Extended e) const {
  if (!valid_) return std::nanl("");
  e_ = static_cast<double>(e);
  Extended value;
  try {
    value = parser_->Eval();
  } catch (const mu::Parser::exception_type&) {
    // An evaluation error becomes NaN and is flagged below.
    value = std::nanl("");
  }
  if (!std::isfinite(value)) notFinite_ = true;
  return value;
}

}  // namespace veltan
