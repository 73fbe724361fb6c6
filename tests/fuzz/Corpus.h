// The fuzz corpora kept in the repository, one folder per libFuzzer target, and reproducible
// mutations of valid inputs, so the normal tests replay what fuzzing found.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace veltan::fuzzing {

// The files of fuzz/corpus/<target>, sorted by name.
inline std::vector<std::filesystem::path> CorpusFiles(const std::string& target) {
  const std::filesystem::path folder = std::filesystem::path(VELTAN_CORPUS_DIR) / target;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Every truncation of `valid`, then `count` single changes at reproducible random places: a
// byte set to one of `interesting` or to any value, a byte inserted, a few bytes deleted.
inline std::vector<std::vector<std::uint8_t>> Mutations(
    const std::vector<std::uint8_t>& valid, const std::vector<std::uint8_t>& interesting, int count,
    unsigned randomStart) {
  std::vector<std::vector<std::uint8_t>> out;
  for (size_t length = 0; length < valid.size(); ++length)
    out.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
  std::mt19937 random(randomStart);
  auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  for (int i = 0; i < count && !valid.empty(); ++i) {
    std::vector<std::uint8_t> mutated = valid;
    const size_t at = below(mutated.size());
    switch (i % 4) {
      case 0:
        mutated[at] = interesting[below(interesting.size())];
        break;
      case 1:
        mutated[at] = static_cast<std::uint8_t>(below(256));
        break;
      case 2:
        mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at),
                       interesting[below(interesting.size())]);
        break;
      default:
        mutated.erase(
            mutated.begin() + static_cast<std::ptrdiff_t>(at),
            mutated.begin() + static_cast<std::ptrdiff_t>(
                                  at + 1 + below(std::min<size_t>(6, mutated.size() - at))));
        break;
    }
    out.push_back(std::move(mutated));
  }
  return out;
}

}  // namespace veltan::fuzzing
