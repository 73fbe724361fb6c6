// Byte streams for scheme, block and snapshot files: 1-byte records and 6-byte reals.
// The reader works on the whole file in memory and never reads past its end.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Real48.h"

namespace veltan {

// The file ended inside a record, or another input/output failure of a scheme file.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BinaryReader {
 public:
  // Reads bytes [begin, end) of `data`.
  BinaryReader(const std::vector<std::uint8_t>& data, size_t begin, size_t end)
      : data_(data), pos_(begin), end_(end < data.size() ? end : data.size()) {}
  explicit BinaryReader(const std::vector<std::uint8_t>& data)
      : BinaryReader(data, 0, data.size()) {}

  bool AtEnd() const { return pos_ >= end_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return AtEnd() ? 0 : end_ - pos_; }
  std::uint8_t ReadByte() {
    if (AtEnd()) throw FileReadError("read beyond end of file");
    return data_[pos_++];
  }
  Real48 ReadReal48() {
    if (Remaining() < 6) throw FileReadError("read beyond end of file");
    Real48::Bytes bytes;
    for (auto& b : bytes) b = data_[pos_++];
    return Real48::FromBytes(bytes);
  }

 private:
  const std::vector<std::uint8_t>& data_;
  size_t pos_;
  size_t end_;
};

class BinaryWriter {
 public:
  void WriteByte(std::uint8_t b) { bytes_.push_back(b); }
  void WriteReal48(Real48 value) {
    for (auto b : value.ToBytes()) bytes_.push_back(b);
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace veltan
