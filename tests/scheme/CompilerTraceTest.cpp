// The tracer follows each cell once per direction for the whole compile, yet finds exactly what a
// trace of each line on its own finds. A plain reference tracer (a fresh visited set for every
// line, quadratic on large grids) judges the compiler on drawn, random and fuzzed schemes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "blocks/BlockFactory.h"
#include "scheme/LinePieces.h"
#include "scheme/SchemeCompiler.h"
#include "scheme/SchemeFile.h"
#include "support/LargeSchemes.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

// What tracing finds: the errors in the order they are met (the list is capped, so the order
// matters) and the connections.
struct Traced {
  std::vector<GridCell> errors;
  std::vector<std::vector<int>> connections;
};

Traced ReferenceTrace(Scheme& scheme) {
  enum Direction { kRight, kLeft, kUp, kDown };
  static constexpr int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, -1, 1};
  static constexpr Direction opposite[] = {kLeft, kRight, kDown, kUp};
  static constexpr unsigned side[] = {kSideRight, kSideLeft, kSideUp, kSideDown};
  auto open = [](int code, Direction d) { return (OpenSides(code) & side[d]) != 0; };
  auto arrowFor = [](Direction d) { return d == kRight ? 1 : d == kLeft ? 2 : d == kUp ? 3 : 4; };

  const int count = scheme.BlockCount();
  Traced traced{{}, std::vector<std::vector<int>>(count, std::vector<int>(count, 0))};
  scheme.ErrorList.clear();
  auto error = [&](int c, int r) {
    if (const BlockObject* block = scheme.BlockAt(c, r))
      scheme.AddError({block->Column, block->Row});
    else
      scheme.AddError({static_cast<std::uint8_t>(std::clamp(c, 0, kGridSize - 1)),
                       static_cast<std::uint8_t>(std::clamp(r, 0, kGridSize - 1))});
  };
  for (int s = 0; s < count; ++s) {
    const BlockObject* block = scheme.Block(s + 1);
    const int x = block->Column, y = block->Row;
    std::vector<std::tuple<int, int, Direction>> starts;
    if (IsOneCellElement(block->Code)) {
      for (Direction d : {kRight, kLeft, kDown, kUp}) starts.emplace_back(x + dx[d], y + dy[d], d);
    } else {
      for (int i = 0; i < 3; ++i) {
        starts.emplace_back(x + 3, y + i, kRight);
        starts.emplace_back(x + i, y + 3, kDown);
        starts.emplace_back(x + i, y - 1, kUp);
        starts.emplace_back(x - 1, y + i, kLeft);
      }
    }
    for (auto [sc, sr, sd] : starts) {
      const int first = scheme.Cell(sc, sr);
      if (first != arrowFor(sd) && !(IsLinePiece(first) && open(first, opposite[sd]))) continue;
      std::vector<std::tuple<int, int, Direction>> pending{{sc, sr, sd}};
      std::set<std::tuple<int, int, Direction>> seen;
      while (!pending.empty()) {
        auto [c, r, d] = pending.back();
        pending.pop_back();
        if (!seen.insert({c, r, d}).second) continue;
        const int code = scheme.Cell(c, r);
        if (!Scheme::InGrid(c, r) || !IsConnector(code)) {
          error(c, r);
        } else if (IsArrow(code)) {
          const Direction head = code == 1 ? kRight : code == 2 ? kLeft : code == 3 ? kUp : kDown;
          const int tc = c + dx[head], tr = r + dy[head];
          const BlockObject* target =
              IsBlockObjectCode(scheme.Cell(tc, tr)) ? scheme.BlockAt(tc, tr) : nullptr;
          if (!target) {
            error(c, r);
            continue;
          }
          const bool minus = (code == 3 && (target->Code == 18 || target->Code == 20)) ||
                             (code == 4 && (target->Code == 19 || target->Code == 20));
          traced.connections[s][target->Number - 1] = minus ? 2 : 1;
        } else if (!open(code, opposite[d])) {
          error(c, r);
        } else if (code == 5 || code == 6 || code == 11) {
          pending.emplace_back(c + dx[d], r + dy[d], d);
        } else {
          for (Direction out : {kRight, kLeft, kUp, kDown})
            if (out != opposite[d] && open(code, out))
              pending.emplace_back(c + dx[out], r + dy[out], out);
        }
      }
    }
  }
  traced.errors = scheme.ErrorList;
  scheme.ErrorList.clear();
  return traced;
}

// Compiles `scheme` and checks it against the reference trace; returns the compile's result.
CompileResult CompileAndCompare(Scheme& scheme, const std::string& what) {
  const Traced expected = ReferenceTrace(scheme);
  const CompileResult result = CompileScheme(scheme);
  if (!expected.errors.empty()) {
    EXPECT_EQ(result, CompileResult::Failed) << what;
    EXPECT_EQ(scheme.ErrorList, expected.errors) << what;
  } else if (result == CompileResult::Ok) {
    const ConnectionMatrix& m = scheme.Compiled->Connections;
    for (int s = 0; s < m.Size(); ++s)
      for (int d = 0; d < m.Size(); ++d)
        EXPECT_EQ(m.At(s, d), expected.connections[s][d])
            << what << ": " << s + 1 << " -> " << d + 1;
  }
  return result;
}

// Random cells in a corner of the grid: line pieces, arrows, one-cell elements and a few blocks,
// so lines of different outputs join, cross and end everywhere.
void DrawRandom(Scheme& scheme, std::mt19937& random, int size) {
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int i = 0; i < size * size / 3; ++i) {
    const int roll = below(100);
    const int code = roll < 70 ? 1 + below(16) : roll < 90 ? 17 + below(5) : 22 + below(12);
    scheme.PlaceElement(1 + below(size), 1 + below(size), static_cast<std::uint8_t>(code));
  }
}

TEST(CompilerTraceTest, FindsWhatATraceOfEachLineOnItsOwnFinds) {
  int compiled = 0, failed = 0;
  std::mt19937 random(20240917);
  for (int i = 0; i < 400; ++i) {
    Scheme scheme{BlockFamilies()};
    DrawRandom(scheme, random, 6 + i % 20);
    const CompileResult result = CompileAndCompare(scheme, "random scheme " + std::to_string(i));
    compiled += result == CompileResult::Ok;
    failed += result == CompileResult::Failed;
  }
  // Both outcomes are judged, not only refusals.
  EXPECT_GT(compiled, 10);
  EXPECT_GT(failed, 100);

  for (const int junctions : {3, 12, 28}) {
    Scheme web{BlockFamilies()};
    drawing::DrawFeedbackWeb(web, junctions, 4);
    EXPECT_EQ(CompileAndCompare(web, "web"), CompileResult::Ok);
  }
  Scheme lattice{BlockFamilies()};
  drawing::DrawLattice(lattice, 20);
  CompileAndCompare(lattice, "lattice");

  const std::filesystem::path corpus(VELTAN_CORPUS_DIR);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    Scheme scheme{BlockFamilies()};
    try {
      ParseSchemeBytes(testing::ReadBytes(entry.path()), scheme);
    } catch (const SchemeFileError&) {
      continue;
    }
    CompileAndCompare(scheme, entry.path().filename().string());
  }
}

TEST(CompilerTraceTest, ALatticeOfLinesIsTracedOnceNotOncePerBlock) {
  // 225 blocks on a lattice spanning the grid: a trace per line follows the whole lattice 900
  // times (some 28 million cells, many seconds). Each cell is followed at most once per
  // direction and start of the first block to reach it.
  Scheme scheme{BlockFamilies()};
  const int blocks = drawing::DrawLattice(scheme, 6);
  ASSERT_EQ(blocks, 225);
  CompileStatistics statistics;
  EXPECT_EQ(CompileScheme(scheme, &statistics), CompileResult::Failed);
  const long states = 4L * (kGridSize + 2) * (kGridSize + 2);
  EXPECT_LE(statistics.traceVisits, 12 * states);
  EXPECT_FALSE(scheme.ErrorList.empty());
}

}  // namespace
}  // namespace veltan
