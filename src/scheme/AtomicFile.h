// Whole-file input and output for the engine's files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltan {

// Writes to a temporary file beside `path` and renames it over `path`, so a failed write never
// destroys the previous file. Throws std::runtime_error with the system's reason on failure.
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteFileAtomically(const std::string& path, const std::string& text);
// The file's bytes, or nothing when it cannot be read or is larger than `limit` bytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, size_t limit);

}  // namespace veltan
