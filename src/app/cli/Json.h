// A JSON document built in memory and written out: the record a command hands to --json.
// Objects keep their keys in the order they were set. JSON has no infinity or NaN: such a
// number is written as the string "inf", "-inf" or "nan".
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace veltan::cli {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  Json() = default;  // null
  Json(std::nullptr_t) {}
  Json(bool value) : value_(value) {}
  Json(int value) : value_(double(value)) {}
  Json(long value) : value_(double(value)) {}
  Json(long long value) : value_(double(value)) {}
  Json(double value) : value_(value) {}
  Json(long double value) : value_(double(value)) {}
  Json(const char* value) : value_(std::string(value)) {}
  Json(std::string value) : value_(std::move(value)) {}
  Json(Array value) : value_(std::move(value)) {}

  static Json MakeObject() {
    Json json;
    json.value_ = Object{};
    return json;
  }
  static Json MakeArray() {
    Json json;
    json.value_ = Array{};
    return json;
  }
  template <typename T>
  static Json ArrayOf(const std::vector<T>& values) {
    Json json = MakeArray();
    for (const T& value : values) json.Push(Json(value));
    return json;
  }

  // Sets a key of an object (a null value becomes an object first); returns *this.
  Json& Set(const std::string& key, Json value) {
    if (std::holds_alternative<std::monostate>(value_)) value_ = Object{};
    auto& object = std::get<Object>(value_);
    for (auto& [name, existing] : object)
      if (name == key) {
        existing = std::move(value);
        return *this;
      }
    object.emplace_back(key, std::move(value));
    return *this;
  }
  // Appends to an array (a null value becomes an array first); returns *this.
  Json& Push(Json value) {
    if (std::holds_alternative<std::monostate>(value_)) value_ = Array{};
    std::get<Array>(value_).push_back(std::move(value));
    return *this;
  }

  // The document: two-space indentation, arrays of numbers on one line.
  std::string Dump() const {
    std::string out;
    Write(out, 0);
    out += '\n';
    return out;
  }

  static std::string Number(double value) {
    if (std::isnan(value)) return "\"nan\"";
    if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }
  static std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
          } else {
            out += char(c);
          }
      }
    }
    return out + '"';
  }

 private:
  bool Scalar() const {
    return !std::holds_alternative<Array>(value_) && !std::holds_alternative<Object>(value_);
  }
  void Write(std::string& out, int indent) const {
    const std::string pad(indent + 2, ' ');
    if (std::holds_alternative<std::monostate>(value_)) {
      out += "null";
    } else if (const bool* b = std::get_if<bool>(&value_)) {
      out += *b ? "true" : "false";
    } else if (const double* d = std::get_if<double>(&value_)) {
      out += Number(*d);
    } else if (const std::string* s = std::get_if<std::string>(&value_)) {
      out += Quoted(*s);
    } else if (const Array* a = std::get_if<Array>(&value_)) {
      bool flat = true;
      for (const Json& item : *a) flat = flat && item.Scalar();
      out += '[';
      for (size_t i = 0; i < a->size(); ++i) {
        if (i) out += flat ? ", " : ",";
        if (!flat) out += '\n' + pad;
        (*a)[i].Write(out, indent + 2);
      }
      if (!flat && !a->empty()) out += '\n' + std::string(indent, ' ');
      out += ']';
    } else {
      const Object& o = std::get<Object>(value_);
      out += '{';
      for (size_t i = 0; i < o.size(); ++i) {
        out += (i ? ",\n" : "\n") + pad + Quoted(o[i].first) + ": ";
        o[i].second.Write(out, indent + 2);
      }
      if (!o.empty()) out += '\n' + std::string(indent, ' ');
      out += '}';
    }
  }

  std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

}  // namespace veltan::cli
