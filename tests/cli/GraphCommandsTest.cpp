// veltan-cli's graph outputs: simulate --svg / --pnt, plot and pnt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "graphs/PointFile.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFile.h"
#include "support/CliRunner.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;

// Drives the command-line program through Cli and checks the files it writes for graphs. simulate
// writes one SVG per recorder block and one point file per recorded curve, pnt lists a point file
// as CSV rows, and plot redraws a point file as SVG. Several tests compare one command's output
// with another's: pnt's rows against simulate's CSV, and a recorder's SVG against plot of that
// recorder's point file. Error cases check the exit status: 1 with the message in the transcript,
// 2 for bad usage with the reason on standard error. They also check that no output file appears.
const std::string kExample = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";

using testing::CliFolderTest;
using testing::ReadText;
using testing::SplitLines;
using Result = testing::CliResult;

// Upper-cases byte by byte; the cast to unsigned char keeps std::toupper defined for bytes above
// 127, which are negative where char is signed.
std::string ToUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Counts overlapping matches too, because each search restarts one past the last match:
// Count("aaa", "aa") is 2.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Names directly in folder only, without the contents of subfolders; a set makes the comparison
// independent of the order the directory is read in.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

class GraphCommandsTest : public CliFolderTest {
 protected:
  // Hands back the fixture's path as a string, the form Cli arguments and the point file functions
  // take here.
  std::string Path(const std::string& name) const { return CliFolderTest::Path(name).string(); }

  // Three rows, each a source feeding one recorder; blocks are numbered by column, then row:
  // phase plane 4, plotter 5, time characteristics 6.
  std::string WriteRecorders() const {
    Scheme scheme{BlockFamilies()};
    const std::uint8_t rows[3][2] = {{37, 63}, {37, 61}, {33, 62}};
    for (int i = 0; i < 3; ++i) {
      // For i = 0, 1, 2 the rows are 1, 5 and 9; the arrow goes in column 4 one row lower (2, 6,
      // 10), between the column 1 block and the column 5 block.
      const int row = 1 + 4 * i;
      Put(scheme, 1, row, rows[i][0]);
      Put(scheme, 4, row + 1, kArrowRight);
      Put(scheme, 5, row, rows[i][1]);
    }
    const std::string path = Path("recorders.shm");
    WriteSchemeFile(scheme, path);
    return path;
  }
};

// The viewer shows R - 1 of the R + 1 recorded entries; the point file holds them exactly.
TEST_F(GraphCommandsTest, SimulateWritesEachCurveAsAPointFileWithTheRecordedValues) {
  // --pnt names a folder two levels deep that does not exist yet; the listing below shows that
  // simulate creates it.
  const Result result =
      Cli({"simulate", kExample, "--csv", Path("run.csv"), "--pnt", Path("points/new")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  // Block 5 (code 62) has only its first input connected: one curve, one file.
  EXPECT_EQ(std::set<std::string>{"block5-1.pnt"}, Listing(Path("points/new")));
  const std::string file = Path("points/new/block5-1.pnt");
  const auto lines = SplitLines(ReadText(file));
  // The size check guards the header lines read below: title at 0, point count at 3, step kind at
  // 4.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ("Points of  Transient process ", lines[0]);
  EXPECT_EQ("Number of points = 999", lines[3]);
  EXPECT_EQ("Step is constant", lines[4]);

  const Result listed = Cli({"pnt", file});
  ASSERT_EQ(0, listed.status) << listed.out << listed.err;
  const auto rows = SplitLines(listed.out);
  const auto csv = SplitLines(ReadText(Path("run.csv")));
  // pnt prints a header and 999 rows, one per point; the CSV has a header and 1000 data rows, so
  // its last row has no counterpart and the loop stops at rows.size().
  ASSERT_EQ(1000u, rows.size());
  ASSERT_EQ(1001u, csv.size());
  EXPECT_EQ("point,x,y", rows[0]);
  // A pnt row "index,x,y" must equal the CSV row after its block and curve columns "5,1,",
  // character for character, so both print the same digits.
  for (size_t i = 1; i < rows.size(); ++i) ASSERT_EQ("5,1," + rows[i], csv[i]) << "point " << i - 1;
}

TEST_F(GraphCommandsTest, AVariableStepRunSaysSoInItsPointFiles) {
  // --variable runs with a variable step; over --time 5 it records 213 points, and the header's
  // fifth line says so instead of "constant".
  const Result result =
      Cli({"simulate", kExample, "--variable", "--time", "5", "--pnt", Path("out")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  const auto lines = SplitLines(ReadText(Path("out/block5-1.pnt")));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ("Number of points = 213", lines[3]);
  EXPECT_EQ("Step is variable", lines[4]);
}

TEST_F(GraphCommandsTest, EveryRecorderGetsItsGraphAndItsCurves) {
  // One folder takes both --svg and --pnt; the names differ by extension and the -1 curve suffix,
  // so nothing collides.
  const Result result = Cli({"simulate", WriteRecorders(), "--step", "0.5", "--time", "10", "--svg",
                             Path("out"), "--pnt", Path("out")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  EXPECT_EQ((std::set<std::string>{"block4.svg", "block4-1.pnt", "block5.svg", "block5-1.pnt",
                                   "block6.svg", "block6-1.pnt"}),
            Listing(Path("out")));
  const struct {
    std::string pnt, title;
  } titles[] = {{"block4-1.pnt", "Points of  Phase  plane "},
                {"block5-1.pnt", "Points of  Phase  plane "},
                {"block6-1.pnt", "Points of  Transient process "}};
  for (const auto& t : titles) {
    const auto lines = SplitLines(ReadText(Path("out/" + t.pnt)));
    ASSERT_GE(lines.size(), 4u) << t.pnt;
    EXPECT_EQ(t.title, lines[0]) << t.pnt;
    // With R = 10 / 0.5 = 20 steps, each file lists R - 1 = 19 points.
    EXPECT_EQ("Number of points = 19", lines[3]) << t.pnt;
  }
  // A recorder's graph is the picture of its curve: drawing the saved curve with the same plot
  // kind gives the same document but for the curve's caption (a point file's name), and the
  // curve is drawn in slot 1's lime. The picture reads alone: title, scale captions, caption.
  const struct {
    std::string svg, pnt, kind;
  } graphs[] = {{"block4.svg", "block4-1.pnt", "2"},
                {"block5.svg", "block5-1.pnt", "2"},
                {"block6.svg", "block6-1.pnt", "1"}};
  for (const auto& g : graphs) {
    const std::string graph = ReadText(Path("out/" + g.svg));
    // rfind from position 0 matches only at the start, so the document must begin with the XML
    // declaration.
    EXPECT_EQ(0u, graph.rfind("<?xml", 0)) << g.svg;
    EXPECT_NE(std::string::npos, graph.find("<svg")) << g.svg;
    EXPECT_GE(Count(graph, "stroke=\"#00FF00\""), 1u) << g.svg;
    EXPECT_NE(std::string::npos,
              graph.find(g.kind == "1" ? ">Transient process<" : ">Phase  plane<"))
        << g.svg;
    EXPECT_NE(std::string::npos, graph.find(">Scale(X) = X * ")) << g.svg;
    EXPECT_NE(std::string::npos, graph.find(">Scale(Y) = Y * ")) << g.svg;
    EXPECT_NE(std::string::npos, graph.find(">1: Number")) << g.svg;
    const Result plotted =
        Cli({"plot", Path("out/" + g.pnt), "--svg", Path("again.svg"), "--kind", g.kind});
    ASSERT_EQ(0, plotted.status) << plotted.out << plotted.err;
    // On success plot writes only the file and prints nothing.
    EXPECT_EQ("", plotted.out);
    std::string again = ReadText(Path("again.svg"));
    // plot captions the curve with the file name, upper-cased and without its 4-character
    // extension: block4-1.pnt gives ">1: BLOCK4-1<".
    const std::string fileCaption = ">1: " + ToUpper(g.pnt.substr(0, g.pnt.size() - 4)) + "<";
    const size_t at = again.find(fileCaption);
    ASSERT_NE(std::string::npos, at) << again;
    // end is the '<' closing the recorder's caption, so the copied piece runs from ">1: " through
    // that '<', just as fileCaption does, and whole captions are swapped; every other byte must
    // then match.
    const size_t end = graph.find('<', graph.find(">1: ") + 1);
    again.replace(at, fileCaption.size(),
                  graph.substr(graph.find(">1: "), end - graph.find(">1: ") + 1));
    EXPECT_EQ(graph, again) << g.svg;
  }
}

TEST_F(GraphCommandsTest, PntPrintsEveryPointWithFullPrecision) {
  Curve curve;
  for (double v : {-0.125, 1.0 / 3, 1e-30}) curve.x.push_back(Real48(v));
  for (double v : {12.5, -7.0, 1.5e38}) curve.y.push_back(Real48(v));
  // The upper-case .PNT extension is accepted as well.
  WritePointFile(Path("three.PNT"), curve, " Graphics", false);
  const Result result = Cli({"pnt", Path("three.PNT")});
  EXPECT_EQ(0, result.status) << result.err;
  char expected[256];
  // %.17g gives enough digits to return any double; -0.125, 12.5 and -7 come out of it exactly as
  // written in the literal.
  std::snprintf(expected, sizeof expected, "point,x,y\n0,-0.125,12.5\n1,%.17g,-7\n2,%.17g,%.17g\n",
                curve.x[1].ToDouble(), curve.x[2].ToDouble(), curve.y[2].ToDouble());
  EXPECT_EQ(expected, result.out);
}

TEST_F(GraphCommandsTest, DamagedPointFilesAreReportedAndWriteNothing) {
  Curve curve;
  curve.x = {Real48(1), Real48(2)};
  curve.y = {Real48(3), Real48(4)};
  const std::string good = PointFileText(curve, " Graphics", false);
  // badCount turns the point count "= 2" into "= x"; cut ends just before the last "E+0000",
  // leaving the final number incomplete.
  std::string badCount = good, cut = good.substr(0, good.rfind("E+0000"));
  badCount.replace(badCount.find("= 2"), 3, "= x");
  std::ofstream(Path("bad-count.pnt"), std::ios::binary) << badCount;
  std::ofstream(Path("cut.pnt"), std::ios::binary) << cut;
  // Both commands fail alike: status 1 and the message on standard output, not standard error.
  for (const std::string name : {"bad-count.pnt", "cut.pnt"}) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"pnt", Path(name)}, {"plot", Path(name), "--svg", Path("out.svg")}}) {
      const Result result = Cli(args);
      EXPECT_EQ(1, result.status) << name << " " << args[0];
      EXPECT_EQ("error: File read error\n", result.out) << name << " " << args[0];
    }
  }
  // A failed read leaves no SVG behind.
  EXPECT_FALSE(fs::exists(Path("out.svg")));
}

TEST_F(GraphCommandsTest, OutputsThatCannotBeWrittenAreReported) {
  // a-file is a plain file, so it can neither be written as an SVG folder nor hold a subfolder for
  // --pnt.
  std::ofstream(Path("a-file"), std::ios::binary) << "x";
  Curve curve;
  curve.x = {Real48(1), Real48(2)};
  curve.y = {Real48(3), Real48(4)};
  WritePointFile(Path("ok.pnt"), curve, " Graphics", false);
  // missing/out.svg lies in a folder that does not exist; unlike simulate's --pnt folder in the
  // first test, plot reports it with status 1.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"simulate", kExample, "--svg", Path("a-file")}, "error: Cannot write " + Path("a-file")},
      {{"simulate", kExample, "--pnt", Path("a-file/sub")},
       "error: Cannot write " + Path("a-file/sub")},
      {{"plot", Path("ok.pnt"), "--svg", Path("missing/out.svg")},
       "error: Cannot write " + Path("missing/out.svg")},
  };
  for (const auto& c : cases) {
    const Result result = Cli(c.args);
    EXPECT_EQ(1, result.status) << c.args[0];
    const auto lines = SplitLines(result.out);
    // The message must be one whole line of standard output; other lines may come with it.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), c.error)) << result.out;
  }
}

TEST_F(GraphCommandsTest, BadUsageAndFilesThatAreNotPointFilesGiveStatusTwo) {
  Curve curve;
  curve.x = {Real48(1)};
  curve.y = {Real48(2)};
  WritePointFile(Path("ok.pnt"), curve, " Graphics", false);
  // ok.txt has the same bytes as ok.pnt, so its refusal comes from the name alone.
  fs::copy_file(Path("ok.pnt"), Path("ok.txt"));
  // foreign.pnt opens like a point file title, but the rest does not follow the format.
  std::ofstream(Path("foreign.pnt"), std::ios::binary) << "Points of x\r\nCreated by hand\r\n";
  const std::vector<std::vector<std::string>> cases = {
      {"pnt"},
      {"pnt", Path("ok.pnt"), Path("ok.pnt")},
      {"pnt", Path("missing.pnt")},
      {"pnt", Path("ok.txt")},
      {"pnt", Path("foreign.pnt")},
      {"pnt", Path("ok.pnt"), "--svg", Path("x.svg")},
      {"plot", Path("ok.pnt")},
      {"plot", Path("ok.txt"), "--svg", Path("x.svg")},
      {"plot", Path("foreign.pnt"), "--svg", Path("x.svg")},
      {"plot", Path("ok.pnt"), "--svg", Path("x.svg"), "--kind", "14"},
      {"plot", Path("ok.pnt"), "--svg", Path("x.svg"), "--kind", "1.5"},
      {"plot", Path("ok.pnt"), "--svg", Path("x.svg"), "--kind", "phase"},
      {"plot", Path("ok.pnt"), "--svg", Path("x.svg"), "--variable"},
      {"simulate", kExample, "--svg"},
  };
  // Each usage error gives status 2, prints nothing on standard output and explains on standard
  // error. The errors are a missing or extra file, a wrong extension or content, an option of the
  // other command, a kind of 14, 1.5 or "phase", and --svg without a path.
  for (const auto& args : cases) {
    const Result result = Cli(args);
    EXPECT_EQ(2, result.status) << ::testing::PrintToString(args);
    EXPECT_EQ("", result.out) << ::testing::PrintToString(args);
    EXPECT_NE("", result.err) << ::testing::PrintToString(args);
  }
  EXPECT_FALSE(fs::exists(Path("x.svg")));
}

}  // namespace
}  // namespace veltan
