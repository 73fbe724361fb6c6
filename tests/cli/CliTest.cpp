/*
 * Runs veltan-cli's info, resave, simulate and tf commands on the example scheme and on schemes
 * drawn in the test's folder, then checks the exit status, the transcript on standard output,
 * standard error and the files written. Schemes are built with the drawing helpers, written with
 * WriteSchemeFile, and their paths passed to Cli from CliFolderTest. The status rules hold across
 * the tests: 0 on success, 1 when the program reports an error (the transcript then holds an
 * "error: " line), and 2 for bad usage, with an empty transcript and a message on standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Parameters.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFile.h"
#include "support/CliRunner.h"
#include "support/Opening.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;

const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

using testing::CliFolderTest;
using testing::ReadText;
using testing::SplitLines;
using Result = testing::CliResult;

// %.17g gives enough digits to tell any two doubles apart, so expected text built from a Real48
// value matches the stored number exactly rather than its shortest decimal.
std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// Each helper writes its scheme into the test's folder and returns the path, so a call can stand
// directly in a Cli argument list.
class CliTest : public CliFolderTest {
 protected:
  std::string Write(const Scheme& scheme, const std::string& name) const {
    const std::string path = Path(name).string();
    WriteSchemeFile(scheme, path);
    return path;
  }

  // A ramp fanned out to a time-characteristics block, a phase plane and a plotter.
  std::string WriteFanOut() const {
    // The tees and the vertical lines on column 4 branch the ramp's line from row 2 down to rows 6
    // and 10; each branch ends in an arrow at column 5 beside a block in column 6. The order in
    // which the blocks are put matches block numbers 2, 3 and 4 in the expected CSV.
    Scheme scheme{BlockFamilies()};
    Put(scheme, 1, 1, 37);
    Put(scheme, 4, 2, kTeeLeftRightDown);
    Put(scheme, 5, 2, kArrowRight);
    Put(scheme, 6, 1, 62);
    VerticalLine(scheme, 4, 3, 5);
    Put(scheme, 4, 6, kTeeUpDownRight);
    Put(scheme, 5, 6, kArrowRight);
    Put(scheme, 6, 5, 63);
    VerticalLine(scheme, 4, 7, 9);
    Put(scheme, 4, 10, kCornerUpRight);
    Put(scheme, 5, 10, kArrowRight);
    Put(scheme, 6, 9, 61);
    return Write(scheme, "fan-out.shm");
  }

  // step -> sum -> integrator (k = 8) -> recorder, the integrator fed back into the sum:
  // with h = 0.125 the output doubles plus one per step.
  std::string WriteUnstableLoop() const {
    // With k = 8 and h = 0.125 the integrator adds k·h = 1 times its input per step, so y goes 0,
    // 1, 3, 7, ... = 2^n − 1; step 10 gives 1023.
    Scheme scheme{BlockFamilies()};
    DrawClosedLoop(scheme, 27, {8});
    return Write(scheme, "unstable.shm");
  }

  // Blocks in a row, each feeding the next; parameters as given.
  std::string WriteChain(const std::string& name, const std::vector<BlockSpec>& blocks) const {
    Scheme scheme{BlockFamilies()};
    Chain(scheme, blocks);
    return Write(scheme, name);
  }
};

// --- info and resave ----------------------------------------------------------------------------

TEST_F(CliTest, InfoListsEveryBlockWithItsParameterRows) {
  // Each block row is its number, code, the two coordinates it was put at and its name; parameter
  // rows follow, indented.
  const Result result = Cli({"info", kExample});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(
      "1 33 3 7 Ступенчатое воздействие\n"
      "  C = 1\n"
      "2 18 9 8 Блок вычитания\n"
      "3 22 13 7 Апериодическое звено\n"
      "  K = 2\n"
      "  T = 0.5\n"
      "  Nu = 0\n"
      "4 60 19 2 Блок частотных характеристик\n"
      "5 62 19 7 Блок временных характеристик\n",
      result.out);
  EXPECT_EQ("", result.err);
}

// With --language the block names are those of that interface language; the rows are the same.
TEST_F(CliTest, InfoNamesTheBlocksInTheChosenLanguage) {
  // Only block 3's row is checked, with its first parameter row, which must read K = 2 in every
  // language.
  const struct {
    const char* language;
    const char* nameOfBlock3;
  } cases[] = {{"en", "Aperiodic link (first-order lag)"},
               {"ro", "Element aperiodic"},
               {"ru", "Апериодическое звено"}};
  for (const auto& c : cases) {
    const Result result = Cli({"info", kExample, "--language", c.language});
    EXPECT_EQ(0, result.status) << c.language;
    const std::string row = std::string("3 22 13 7 ") + c.nameOfBlock3 + "\n  K = 2\n";
    EXPECT_NE(std::string::npos, result.out.find(row)) << c.language << ":\n" << result.out;
  }
}

// Covers every kind of stored parameter: plain values set directly, and values that only a block's
// own Open dialog sets.
TEST_F(CliTest, InfoShowsTheExactStoredValuesOfEveryKindOfParameter) {
  Scheme scheme{BlockFamilies()};
  Put(scheme, 1, 1, 34);
  auto& harmonic = scheme.BlockAt(1, 1)->Parameters();
  harmonic[0].value = 2;    // Amplitude
  harmonic[1].value = 0.1;  // w
  harmonic[2].value = 0.5;  // Phase
  Put(scheme, 1, 5, 35);
  Put(scheme, 1, 9, 37);
  Put(scheme, 5, 1, 26);
  scheme.BlockAt(5, 1)->Parameters()[1].value = 0.3;
  Put(scheme, 5, 5, 21);
  {
    // The host gives Open the queued answers in order, as if they were typed; the scope ends
    // before the scheme is written.
    ScriptedHost host;
    ParameterDialog dialog(host);
    RunContext run;
    Opening opening(host, dialog, run);
    OpenContext& context = opening.context;
    host.QueueAnswer({"2"});
    scheme.BlockAt(1, 5)->Open(context);  // R = 2
    host.QueueAnswer({"3", "4"});
    scheme.BlockAt(1, 9)->Open(context);  // K = 3, initial value 4 (not stored)
  }
  const std::string path = Path("kinds.shm").string();
  WriteSchemeFile(scheme, path);

  const Result result = Cli({"info", path});
  EXPECT_EQ(0, result.status);
  // Values that a 6-byte real cannot hold exactly are passed through Real48 here too, so each
  // expected line is exactly what the file keeps.
  EXPECT_EQ(
      "1 34 1 1 Гармоническое воздействие\n"
      "  Amplitude = 2\n"
      "  w = " +
          Number(Real48(0.1L).ToDouble()) +
          "\n"
          "  Phase = 0.5\n"
          "2 35 1 5 Случайное воздействие\n"
          "  R = " +
          Number(Real48(2 * (1.0L / 65535)).ToDouble()) +
          "\n"
          "3 37 1 9 Линейно изменяющееся воздействие\n"
          "  K = 3\n"
          "  H.y. = 0\n"
          "4 26 5 1 Колебательное звено\n"
          "  k = 1\n"
          "  a = " +
          Number(Real48(0.3L).ToDouble()) +
          "\n"
          "  b = 1\n"
          "5 21 5 5 Блок перемножения\n",
      result.out);

  // What the program wrote, it reads and writes back byte for byte.
  const Result resaved = Cli({"resave", path, Path("again.shm").string()});
  // Reading the file and writing it back must give the same bytes, proving nothing was lost or
  // reordered.
  EXPECT_EQ(0, resaved.status);
  EXPECT_EQ("status: Сохранен.\n", resaved.out);
  EXPECT_EQ(ReadText(path), ReadText(Path("again.shm")));
}

TEST_F(CliTest, ResaveGivesBackTheSameBytes) {
  // The same output path serves each scheme in turn and is overwritten every time.
  for (const std::string& in : {kExample, WriteFanOut(), WriteUnstableLoop()}) {
    const std::string out = Path("resaved.shm").string();
    const Result result = Cli({"resave", in, out});
    EXPECT_EQ(0, result.status) << in;
    const std::string original = ReadText(in);
    // An empty read would otherwise let two empty texts compare equal.
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(original, ReadText(out)) << in;
  }
}

TEST_F(CliTest, ResaveIntoAMissingFolderReportsTheFailure) {
  // Writing into a folder that does not exist fails with status 1 and an error line, and no
  // partial file is left.
  const Result result = Cli({"resave", kExample, Path("missing/out.shm").string()});
  EXPECT_EQ(1, result.status);
  ASSERT_FALSE(result.out.empty());
  EXPECT_EQ(0u, result.out.rfind("error: ", 0)) << result.out;
  EXPECT_FALSE(fs::exists(Path("missing/out.shm")));
}

// --- simulate -----------------------------------------------------------------------------------

TEST_F(CliTest, SimulateWithTheDefaultsRecordsAThousandPoints) {
  // The defaults are step 0.01 and time 10: 10 / 0.01 = 1000 points, point i at x = 0.01·i, plus
  // the header line, so 1001 lines in all.
  const std::string csv = Path("out.csv").string();
  const Result result = Cli({"simulate", kExample, "--csv", csv});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("prompt: Input Parameters: | Step(s)=0.010 | Time(s)=10.0\n", result.out);
  const auto lines = SplitLines(ReadText(csv));
  ASSERT_EQ(1001u, lines.size());
  EXPECT_EQ("block,curve,point,x,y", lines[0]);
  for (int i = 0; i < 1000; ++i) {
    std::istringstream row(lines[i + 1]);
    int block, curve, point;
    double x, y;
    char comma;
    row >> block >> comma >> curve >> comma >> point >> comma >> x >> comma >> y;
    ASSERT_EQ(5, block);
    ASSERT_EQ(1, curve);
    ASSERT_EQ(i, point);
    ASSERT_NEAR(0.01 * i, x, 1e-9);
  }
  // The closed loop 2 / (0.5 p + 3) under a unit step settles at 2/3.
  EXPECT_EQ(0u, lines.back().rfind("5,1,999,9.99", 0)) << lines.back();
  // At p = 0 the loop's gain is 2 / 3, the value the curve settles to.
  EXPECT_NEAR(2.0 / 3, std::stod(lines.back().substr(lines.back().rfind(',') + 1)), 1e-6);
}

TEST_F(CliTest, SimulateWritesEveryCurveOfEveryRecorder) {
  // Step 0.5 over time 2 gives 4 points per curve, at 0, 0.5, 1 and 1.5.
  const std::string csv = Path("fan.csv").string();
  const Result result =
      Cli({"simulate", WriteFanOut(), "--step", "0.5", "--time", "2", "--csv", csv});
  EXPECT_EQ(0, result.status) << result.out;
  EXPECT_EQ("prompt: Input Parameters: | Step(s)=0.5 | Time(s)=2\n", result.out);
  // Ramp 0, 0.5, 1, 1.5. Block 2 (code 62): time, value. Block 3 (code 63): previous input,
  // derivative. Block 4 (code 61): X (no selector feeds it: cleared), Y.
  EXPECT_EQ(
      "block,curve,point,x,y\n"
      "2,1,0,0,0\n"
      "2,1,1,0.5,0.5\n"
      "2,1,2,1,1\n"
      "2,1,3,1.5,1.5\n"
      "3,1,0,0,0\n"
      "3,1,1,0,1\n"
      "3,1,2,0.5,1\n"
      "3,1,3,1,1\n"
      "4,1,0,0,0\n"
      "4,1,1,0,0.5\n"
      "4,1,2,0,1\n"
      "4,1,3,0,1.5\n",
      ReadText(csv));
}

// The variable step is chosen by the run, so the count of 214 points (213 the last index) is fixed
// by this scheme and time alone; Eps is the default 0.010.
TEST_F(CliTest, SimulateVariableStepRecords214Points) {
  const std::string csv = Path("variable.csv").string();
  const Result result = Cli({"simulate", kExample, "--variable", "--time", "5", "--csv", csv});
  EXPECT_EQ(0, result.status) << result.out;
  EXPECT_EQ("prompt: Input Parameters: | Time=5 | Eps=0.010\n", result.out);
  const auto lines = SplitLines(ReadText(csv));
  ASSERT_EQ(215u, lines.size());
  EXPECT_EQ(0u, lines.back().rfind("5,1,213,", 0)) << lines.back();
}

// Step 0.125 over time 125 asks for 1000 steps; the run fails at step 50, and status 1 is returned
// while the CSV still holds what was reached.
TEST_F(CliTest, UnstableRunReportsTheErrorAndKeepsThePartialCurve) {
  const std::string csv = Path("unstable.csv").string();
  const Result result =
      Cli({"simulate", WriteUnstableLoop(), "--step", "0.125", "--time", "125", "--csv", csv});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(
      "prompt: Input Parameters: | Step(s)=0.125 | Time(s)=125\n"
      "error: Process is not stable\n",
      result.out);
  // Steps 0 .. 49 were recorded; the step that went beyond the limit and the steps never
  // reached are not exported.
  const auto lines = SplitLines(ReadText(csv));
  ASSERT_EQ(51u, lines.size());
  EXPECT_EQ("4,1,10,1.25,1023", lines[11]);
  EXPECT_EQ(0u, lines[50].rfind("4,1,49,6.125,", 0)) << lines[50];
}

// Each case must end with status 1 and carry its expected line somewhere in the transcript; other
// lines, such as the prompt, may come before it.
TEST_F(CliTest, ErrorsTheSystemReportsGiveStatusOne) {
  const std::string statics = WriteChain("static.shm", {{33, {}}, {30, {2}}, {62, {}}});
  Scheme broken{BlockFamilies()};
  Put(broken, 1, 1, 33);
  Put(broken, 4, 2, kHorizontal);  // a line that ends in an empty cell
  WriteSchemeFile(broken, Path("broken.shm").string());
  // A few bytes that do not form a scheme file, so opening it is reported as a damaged file.
  std::ofstream(Path("garbage.shm"), std::ios::binary) << "\x05\x05\xff\x07";

  struct Case {
    std::vector<std::string> args;
    std::string firstError;
  };
  // Covers a zero step, a static chain that the variable step refuses, a line ending in an empty
  // cell, a damaged file, an output folder that does not exist, a missing block number, and a
  // scheme without a code-60 block for tf.
  const Case cases[] = {
      {{"simulate", kExample, "--step", "0"},
       "error: Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to 2147483647"},
      {{"simulate", statics, "--variable"}, "error: Неверные входные параметры "},
      {{"simulate", Path("broken.shm").string()}, "error:  Внимание! Ошибка в схеме "},
      {{"info", Path("garbage.shm").string()},
       "error: Ошибка при попытке открыть файл " + Path("garbage.shm").string() +
           ". Попробуйте снова. Возможно файл поврежден."},
      {{"simulate", kExample, "--csv", Path("missing/out.csv").string()},
       "error: Cannot write " + Path("missing/out.csv").string()},
      {{"tf", kExample, "--entry", "9"}, "error: No block 9"},
      {{"tf", statics, "--entry", "1"},
       "error: The scheme has no frequency-characteristics block (code 60)"},
  };
  for (const auto& c : cases) {
    const Result result = Cli(c.args);
    EXPECT_EQ(1, result.status) << c.args[1];
    bool found = false;
    // A line counts only when it equals the expected text exactly, leading and trailing spaces
    // included.
    for (const auto& line : SplitLines(result.out)) found = found || line == c.firstError;
    EXPECT_TRUE(found) << result.out;
  }
}

// --language may come before the command or after its arguments and is matched regardless of case
// ("RO"); without it the messages are in English.
TEST_F(CliTest, LanguageOptionShowsTheMessagesInThatInterfaceLanguage) {
  Scheme broken{BlockFamilies()};
  Put(broken, 1, 1, 33);
  Put(broken, 4, 2, kHorizontal);
  WriteSchemeFile(broken, Path("broken.shm").string());
  std::ofstream(Path("garbage.shm"), std::ios::binary) << "\x05\x05\xff\x07";
  const std::string garbage = Path("garbage.shm").string();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"simulate", Path("broken.shm").string()}, "error:  Внимание! Ошибка в схеме "},
      {{"--language", "ru", "simulate", Path("broken.shm").string()},
       "error:  Внимание! Ошибка в схеме "},
      {{"--language", "en", "simulate", Path("broken.shm").string()},
       "error:  Attention! Error in the scheme "},
      {{"simulate", Path("broken.shm").string(), "--language", "RO"},
       "error:  Atenție! Eroare în schemă "},
      {{"info", garbage, "--language", "en"},
       "error: Error while opening the file " + garbage + ". Try again. The file may be damaged."},
      {{"--language", "ro", "simulate", kExample, "--step", "0"},
       "error: Step(s) și Time(s) trebuie să fie pozitive, cu Time(s) / Step(s) de la 1 la "
       "2147483647"},
      {{"--language", "ru", "simulate", kExample, "--step", "0"},
       "error: Step(s) и Time(s) должны быть положительными, а Time(s) / Step(s) — от 1 до "
       "2147483647"},
      {{"simulate", kExample, "--step", "0"},
       "error: Step(s) and Time(s) must be positive, with Time(s) / Step(s) from 1 to 2147483647"},
  };
  for (const auto& c : cases) {
    const Result result = Cli(c.args);
    EXPECT_EQ(1, result.status) << ::testing::PrintToString(c.args);
    const auto lines = SplitLines(result.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.error), lines.end()) << result.out;
  }
}

TEST_F(CliTest, BadUsageGivesStatusTwoAndPrintsNoTranscript) {
  // The cases are: no command, an unknown language, --language without a value, a command missing
  // or unknown, too few or too many files, a missing file, a folder, an option without a value, a
  // bad or comma-decimal number, an unknown option, an option the command does not take, and tf
  // without an entry or with entry 0, 256 or a non-number.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--language", "de", "info", kExample},
      {"info", kExample, "--language"},
      {"--language", "en"},
      {"draw", kExample},
      {"info"},
      {"info", kExample, kExample},
      {"resave", kExample},
      {"info", Path("nothing-here.shm").string()},
      {"info", Path("").string()},  // a folder
      {"simulate", kExample, "--step"},
      {"simulate", kExample, "--step", "fast"},
      {"simulate", kExample, "--eps", "1,5"},
      {"simulate", kExample, "--speed", "2"},
      {"info", kExample, "--variable"},
      {"tf", kExample},
      {"tf", kExample, "--entry", "x"},
      {"tf", kExample, "--entry", "0"},  // Entry 0 needs a typed transfer function
      {"tf", kExample, "--entry", "256"},
  };
  for (const auto& args : cases) {
    const Result result = Cli(args);
    EXPECT_EQ(2, result.status) << ::testing::PrintToString(args);
    EXPECT_EQ("", result.out) << ::testing::PrintToString(args);
    EXPECT_NE("", result.err) << ::testing::PrintToString(args);
  }
}

// --- tf -----------------------------------------------------------------------------------------

TEST_F(CliTest, TransferFunctionFromTheEntryToTheProbe) {
  // Besides printing the function, tf leaves a non-empty CfFile.txt in the program folder under
  // the test's folder.
  const fs::path cf = Path("program/CfFile.txt");
  const Result result = Cli({"tf", kExample, "--entry", "1"});
  EXPECT_EQ(0, result.status);
  // W = 2 / (0.5 p + 1) closed by unity negative feedback: 2 / (3 + 0.5 p).
  EXPECT_EQ("N: 2\nD: 3 0.5\n", result.out);
  EXPECT_TRUE(fs::exists(cf));
  EXPECT_FALSE(ReadText(cf).empty());
}

}  // namespace
}  // namespace veltan
