// Scheme files (cell records, block parameter data, scheme text), description files and block
// files. Readers treat their input as hostile: a damaged file is refused as a whole and never
// leaves a half-read scheme behind.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "scheme/Scheme.h"

namespace veltan {

// A scheme or block file that cannot be read. `what()` says why, for the transcript and tests.
class SchemeFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A scheme file holding a block whose model is not built yet.
class UnsupportedBlockError : public SchemeFileError {
 public:
  explicit UnsupportedBlockError(int code);
  int code;
};

// The message the Open command shows for a file that cannot be read.
std::string OpenErrorMessage(const std::string& fileName, const SchemeFileError& error);

// Parses a whole scheme file. Throws SchemeFileError; `scheme` is then unusable.
void ParseSchemeBytes(const std::vector<std::uint8_t>& bytes, Scheme& scheme);
// The bytes of a scheme file; throws SchemeFileError when it cannot be read or is far larger
// than any scheme.
std::vector<std::uint8_t> ReadSchemeBytes(const std::string& path);
std::vector<std::uint8_t> SchemeBytes(const Scheme& scheme);

// Reads the scheme file and its ".sdf" descriptions (beside the file a link leads to, else
// beside the link) into a new scheme.
std::unique_ptr<Scheme> ReadSchemeFile(const std::string& path, const BlockFactory& factory);
// Writes the scheme file, then its descriptions (or deletes a stale ".sdf"), each atomically and
// both beside the file a link at `path` leads to. Throws std::runtime_error when a write fails
// (an old ".sdf" is then still there), and before writing anything when the scheme would be its
// own description file ("NAME.sdf") or a link may not be followed (see OutputTarget).
void WriteSchemeFile(const Scheme& scheme, const std::string& path);

std::string DescriptionPath(const std::string& schemePath);

// Block files: the marked rectangle's cells relative to its corner, then all parameter data.
std::vector<std::uint8_t> BlockFileBytes(const Scheme& scheme, const MarkedRegion& region);
// Pastes a block file at the cursor; the pasted blocks get default parameters. Throws
// SchemeFileError before touching the scheme when the file is damaged.
void PasteBlockBytes(const std::vector<std::uint8_t>& bytes, Scheme& scheme);

}  // namespace veltan
