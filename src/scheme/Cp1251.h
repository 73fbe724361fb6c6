// The Windows-1251 code page, applied only where a file is read or written.
#pragma once

#include <string>

namespace veltan {

// Every byte has a character, so any text read is written back byte for byte.
std::string Cp1251ToUtf8(const std::string& bytes);
// Characters the code page lacks become "?".
std::string Utf8ToCp1251(const std::string& utf8);

}  // namespace veltan
