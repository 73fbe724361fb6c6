// A small reader of the JSON documents veltan-cli writes with --json, so tests look at them as
// values: objects, arrays, strings, numbers, true, false and null. Throws on malformed text.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltan::testing {

// Parses JSON text into a tree of JsonValue by recursive descent, so tests can index objects by
// key and arrays by position. JsonReader::Parse is the only entry. It builds a reader over the
// text, reads one value, skips trailing whitespace and throws std::runtime_error if anything
// remains. JsonValue's operator[] throws std::out_of_range for an absent key or index. Every value
// carries all fields, and kind says which of them holds its content.
struct JsonValue {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  bool Has(const std::string& key) const { return members.count(key) > 0; }
  const JsonValue& operator[](const std::string& key) const {
    const auto found = members.find(key);
    if (found == members.end()) throw std::out_of_range("no member " + key);
    return found->second;
  }
  // items.at checks the index, so a short array throws instead of reading past its end.
  const JsonValue& operator[](size_t i) const { return items.at(i); }
};

class JsonReader {
 public:
  static JsonValue Parse(const std::string& text) {
    JsonReader reader(text);
    JsonValue value = reader.Value();
    reader.Blanks();
    if (reader.at_ != text.size()) throw std::runtime_error("text after the document");
    return value;
  }

 private:
  explicit JsonReader(const std::string& text) : text_(text) {}

  void Blanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Skips whitespace and returns the next character without consuming it; at the end of the text
  // it throws, so callers never read past it.
  char Next() {
    Blanks();
    if (at_ >= text_.size()) throw std::runtime_error("unexpected end");
    return text_[at_];
  }
  void Expect(char c) {
    if (Next() != c) throw std::runtime_error(std::string("expected ") + c);
    ++at_;
  }
  // Matches literally at the current position without skipping blanks; Value calls it only after
  // Next has skipped them.
  bool Word(const char* word) {
    const std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }
  std::string Text() {
    Expect('"');
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\\') {
        if (at_ >= text_.size()) break;
        c = text_[at_++];
        switch (c) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case 'r': c = '\r'; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          case 'u': {
            // std::stoul reads the hex digits and throws std::invalid_argument when none start
            // there.
            const unsigned code = std::stoul(text_.substr(at_, 4), nullptr, 16);
            at_ += 4;
            c = static_cast<char>(code);  // the writer escapes only control characters
            break;
          }
          default: break;
        }
      }
      out += c;
    }
    Expect('"');
    return out;
  }
  JsonValue Value() {
    JsonValue value;
    const char c = Next();
    if (c == '{') {
      value.kind = JsonValue::Object;
      ++at_;
      if (Next() == '}') {
        ++at_;
        return value;
      }
      for (;;) {
        const std::string key = Text();
        Expect(':');
        // Assignment through the map makes a repeated key keep its last value.
        value.members[key] = Value();
        // After a comma Text expects a quote, so a trailing comma before } throws.
        if (Next() == ',') {
          ++at_;
          continue;
        }
        Expect('}');
        return value;
      }
    }
    if (c == '[') {
      value.kind = JsonValue::Array;
      ++at_;
      if (Next() == ']') {
        ++at_;
        return value;
      }
      for (;;) {
        value.items.push_back(Value());
        if (Next() == ',') {
          ++at_;
          continue;
        }
        Expect(']');
        return value;
      }
    }
    if (c == '"') {
      value.kind = JsonValue::String;
      value.text = Text();
      return value;
    }
    if (Word("true") || Word("false")) {
      value.kind = JsonValue::Bool;
      // Both words end in 'e', but only "true" has 'u' before it ('s' in "false").
      value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
      return value;
    }
    // null leaves kind at its default, Null.
    if (Word("null")) return value;
    char* end = nullptr;
    value.kind = JsonValue::Number;
    // Anything else goes to strtod; if it consumes no character, no value starts here.
    value.number = std::strtod(text_.c_str() + at_, &end);
    if (end == text_.c_str() + at_) throw std::runtime_error("not a value");
    at_ = static_cast<size_t>(end - text_.c_str());
    return value;
  }

  // text_ refers to the caller's string; Parse's reader lives only during the call.
  const std::string& text_;
  size_t at_ = 0;
};

}  // namespace veltan::testing
