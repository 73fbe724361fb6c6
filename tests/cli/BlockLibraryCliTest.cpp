// A scheme holding one block of every code of the delays, relays, transfer-function links, pulse
// elements, static functions, selectors, shaping blocks, small generators, typical structures and
// the backlash, through veltan-cli: written back byte for byte and listed with its parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/TransferFunctionLinks.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Parameters.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFile.h"
#include "support/CliRunner.h"
#include "support/Opening.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

using testing::CliFolderTest;
using testing::ReadText;
using testing::SplitLines;

// Fifty codes in ascending order; the info test compares the sorted codes it reads against this
// vector, so each code must appear here exactly once.
const std::vector<int> kLibraryCodes = {28, 31, 38, 39, 40, 41, 42, 43, 44, 45,  46, 48, 49,
                                        54, 55, 56, 57, 58, 59, 64, 65, 66, 67,  68, 69, 70,
                                        71, 72, 73, 74, 75, 76, 77, 79, 80, 81,  82, 83, 84,
                                        85, 86, 87, 88, 89, 90, 97, 98, 99, 100, 101};

// %.17g prints enough significant digits for a double to read back to the same value, so the
// expected strings built with it match the listing only if both agree digit for digit.
std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

class BlockLibraryCliTest : public CliFolderTest {
 protected:
  // Every block ten to a row; each declared parameter i gets default + (i + 1) / 4, so a value
  // read into the wrong parameter shows; the plain values and polynomials are set through the
  // blocks' dialogs.
  std::string WriteEveryBlock() {
    Scheme scheme{BlockFamilies()};
    ScriptedHost host;
    ParameterDialog dialog(host);
    RunContext run;
    Opening opening(host, dialog, run);
    for (size_t i = 0; i < kLibraryCodes.size(); ++i) {
      const int code = kLibraryCodes[i];
      // Ten blocks to a row, four cells apart: index 13 lands at column 1 + 4*3 = 13, row 1 + 4*1
      // = 5.
      BlockObject* block = PlaceBlock(scheme, 1 + 4 * static_cast<int>(i % 10),
                                      1 + 4 * static_cast<int>(i / 10), code);
      // Parameter p gets default + (p + 1) / 4, so the first is shifted by 0.25 and the fourth by
      // 1.0, and no two parameters of a block share a shift.
      for (size_t p = 0; p < block->Parameters().size(); ++p)
        block->Parameters()[p].value =
            block->ParameterDeclarations()[p].defaultValue + (p + 1) / 4.0L;
      // The first queued answer gives m = 1 and n = 2, and the next five give a0, a1, b0, b1, b2
      // in the order the info test expects; Open consumes the queue, so the answers must be queued
      // before it.
      if (code == 28 || code == 46) {
        host.QueueAnswer({"1", "2"});
        for (const char* a : {"0.5", "2", "1", "0.25", "0.125"}) host.QueueAnswer({a, "0"});
        block->Open(opening.context);
      }
      // Code 39 takes one answer and code 44 two; each is opened once, after its answers are
      // queued.
      if (code == 39) host.QueueAnswer({"0.75"});
      if (code == 44) host.QueueAnswer({"0.3", "2.5"});
      if (code == 39 || code == 44) block->Open(opening.context);
    }
    const std::string path = Path("library.shm").string();
    WriteSchemeFile(scheme, path);
    return path;
  }
};

TEST_F(BlockLibraryCliTest, ResaveWritesEveryBlockBackByteForByte) {
  const std::string path = WriteEveryBlock();
  const auto result = Cli({"resave", path, Path("again.shm").string()});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("status: Сохранен.\n", result.out);
  const std::string original = ReadText(path);
  // Fifty blocks at three bytes or more each, so an empty or near-empty file copied unchanged
  // cannot pass.
  EXPECT_GT(original.size(), 50u * 3);
  EXPECT_EQ(original, ReadText(Path("again.shm")));
}

TEST_F(BlockLibraryCliTest, InfoListsEveryBlockWithItsParameters) {
  const auto result = Cli({"info", WriteEveryBlock()});
  ASSERT_EQ(0, result.status);
  // Block lines start at the left, parameter lines with two blanks.
  std::vector<int> codes;
  std::map<int, std::vector<std::string>> parameters;  // by code
  for (const std::string& line : SplitLines(result.out)) {
    // A line starting with two blanks is a parameter of the block line read last.
    if (line.rfind("  ", 0) == 0) {
      parameters[codes.back()].push_back(line.substr(2));
      continue;
    }
    std::istringstream fields(line);
    int number, code;
    // A block line starts with its number and then its code; only the code is kept.
    fields >> number >> code;
    codes.push_back(code);
  }
  std::vector<int> sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  // Because kLibraryCodes is ascending, equality means each code is listed exactly once.
  EXPECT_EQ(sorted, kLibraryCodes);

  // Repeats the shift WriteEveryBlock gives parameter i and passes the sum through Real48 and
  // back, as the listed value is; shifted(1, 2) starts from 1 + 3/4 = 1.75.
  auto shifted = [](double value, int i) {
    return Number(Real48(value + (i + 1) / 4.0).ToDouble());
  };
  const std::map<int, std::vector<std::string>> expected = {
      {28, {"m = 1", "a0 = 0.5", "a1 = 2", "n = 2", "b0 = 1", "b1 = 0.25", "b2 = 0.125"}},
      {46, {"m = 1", "a0 = 0.5", "a1 = 2", "n = 2", "b0 = 1", "b1 = 0.25", "b2 = 0.125"}},
      {31, {"T = " + shifted(1, 0)}},
      {39, {"T(s) = 0.75"}},
      {44, {"Input = " + Number(Real48(0.3).ToDouble()), "Output = 2.5"}},
      {40, {"Amplitude = " + shifted(0, 1), "w = " + shifted(1, 2), "Decr = " + shifted(0, 0)}},
      {66, {"Bx = " + shifted(0, 0), "b = " + shifted(1, 1), "c = " + shifted(-1, 2)}},
      {71,
       {"a = " + shifted(1, 0), "b = " + shifted(0.5, 1), "c = " + shifted(-1, 2),
        "d = " + shifted(-0.5, 3), "Nu = " + shifted(1, 4)}},
      {42, {"t imp = " + shifted(0.1, 0), "T discr = " + shifted(1, 1)}},
      {77, {"Weigth 1 = " + shifted(1, 0)}},
      {49, {"Kinv.OX: = 0.25", "Kinv.OY: = 0.5", "Kinv.Oo: = 0.75"}},
      {38, {}},
      {54, {}},
      {100, {}},
  };
  // operator[] yields an empty vector for a code that printed no parameter lines, which is what
  // the empty expectations compare against.
  for (const auto& [code, lines] : expected) EXPECT_EQ(parameters[code], lines) << code;
}

}  // namespace
}  // namespace veltan
