// veltan-cli harmonic, popov, synthesize and tune end to end: transcripts, exact figures, CSV and
// SVG files, refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "nonlinear/NonlinearSchemes.h"
#include "cli/JsonDocument.h"
#include "scheme/SchemeFile.h"
#include "support/CliRunner.h"

namespace veltan {
namespace {

using testing::CliFolderTest;
using testing::DrawNonlinearLoop;
using testing::Lag;
using testing::ReadText;
using testing::SplitLines;

// Runs the nonlinear-analysis commands of the command-line program through Cli and checks their
// transcripts, CSV, SVG and JSON files against figures worked out by hand. Most runs use two
// example schemes, a relay loop and a saturation loop; others are drawn by WriteLoop or given as
// transfer functions with --tf, --w1 and --w3. Figures pulls numbers from a transcript line so
// tests can compare them with closed forms. The JSON test checks each --json record against those
// same transcript figures. Refusals are split by status: 2 with the reason on standard error, 1
// with the system's message in the transcript.
constexpr double kPi = 3.14159265358979323846;
const std::string kExamples = std::string(VELTAN_DATA_DIR) + "/examples/";
// An ideal relay (block 3, levels +-1) in a loop of 2/(1 + s)^3 (blocks 4, 5, 6).
const std::string kRelayLoop = kExamples + "relay-loop.shm";
// A saturation (block 3, level 1, slope 2) in a loop of 8/(1 + s)^3.
const std::string kSaturationLoop = kExamples + "saturation-loop.shm";

// Turns the kind into text so a failed EXPECT_EQ prints a readable word rather than an enum
// number.
std::string JsonValueKind(const testing::JsonValue& value) {
  return value.kind == testing::JsonValue::Null ? "null" : "value";
}

class NonlinearCommandsTest : public CliFolderTest {
 protected:
  // Path of a file in the fixture's folder as a string, the form Cli arguments take.
  std::string Out(const std::string& name) const { return Path(name).string(); }
  std::vector<std::string> Csv(const std::string& name) const {
    return SplitLines(ReadText(Path(name)));
  }
  // A loop of the nonlinear block `code` and `links`, written to the test's folder.
  std::string WriteLoop(const std::string& name, int code, const std::vector<BlockSpec>& links,
                        bool closed = true) const {
    // closed is passed straight on; RefusalsOfEveryCommand uses false to get a scheme whose
    // nonlinear block is not in a loop.
    Scheme scheme{BlockFamilies()};
    DrawNonlinearLoop(scheme, code, {}, links, closed);
    const std::string path = Path(name).string();
    WriteSchemeFile(scheme, path);
    return path;
  }
  // The numbers after `prefix` on the first line that starts with it.
  static std::vector<double> Figures(const std::string& out, const std::string& prefix) {
    // Reads numbers with >> until the first token that is not one, so "harmonic: 1.7 0.32" gives
    // {1.7, 0.32} and "Ti,Kr: 5 -" would give {5}; with no matching line the result is empty.
    for (const std::string& line : SplitLines(out))
      if (line.rfind(prefix, 0) == 0) {
        std::vector<double> values;
        std::istringstream in(line.substr(prefix.size()));
        for (double v; in >> v;) values.push_back(v);
        return values;
      }
    return {};
  }
};

TEST_F(NonlinearCommandsTest, HarmonicBalanceOfARelayLoop) {
  const auto result = Cli({"harmonic", kRelayLoop, "--csv", Out("h.csv")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  // The phase of 2/(1 + s)^3 reaches -180 deg where 3 atan w = pi, so w = tan 60 deg = sqrt 3.
  // There |G| = 2/(1 + 3)^(3/2) = 0.25. The relay's 4/(pi A) = 1/0.25 then gives A = 4/pi * 2/8 =
  // 0.3183, the notice's 3.1831E-01.
  EXPECT_NE(std::string::npos, result.out.find("notice: W =  1.7321E+00,A =  3.1831E-01\n"));
  const auto figures = Figures(result.out, "harmonic: ");
  ASSERT_EQ(2u, figures.size());
  EXPECT_NEAR(std::sqrt(3.0), figures[0], 1e-12);
  EXPECT_NEAR(4 / kPi * 2 / 8, figures[1], 1e-12);
  EXPECT_EQ(2u, Csv("h.csv").size());
}

// The saturation (level 1, breakpoint 0.5) in 8/(1 + s)^3: at sqrt(3), where |G| = 1, the
// describing function q(A) = (2/(pi 0.5)) (asin r + r sqrt(1 - r^2)), r = 0.5/A, must be 1.
TEST_F(NonlinearCommandsTest, HarmonicBalanceOfASaturationLoop) {
  const auto result = Cli({"harmonic", kSaturationLoop});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  const auto figures = Figures(result.out, "harmonic: ");
  ASSERT_EQ(2u, figures.size());
  EXPECT_NEAR(std::sqrt(3.0), figures[0], 1e-12);
  const double r = 0.5 / figures[1];
  EXPECT_NEAR(1, 2 / (kPi * 0.5) * (std::asin(r) + r * std::sqrt(1 - r * r)), 1e-4);
}

TEST_F(NonlinearCommandsTest, HarmonicBalanceOverAMarkedGain) {
  // The gain K of block 4 is swept over 1, 1.5, 2, 2.5 and 3. The frequency stays sqrt 3 because K
  // leaves the phase alone, while |G| = K/8 makes A = 4/pi * K/8.
  const auto result = Cli({"harmonic", kRelayLoop, "--mark", "4:K", "--param-range", "1,3,0.5",
                           "--csv", Out("study.csv")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  EXPECT_NE(std::string::npos, result.out.find("memo: K4 = 1.5000E+00  W = 1.7321E+00"));
  EXPECT_NE(std::string::npos, result.out.find("graph: kind 11 | Amlitude (5 points)\n"));
  const auto csv = Csv("study.csv");
  // Rows 6 to 10 come after the header and the five frequency rows: they are the amplitude curve,
  // numbered 2.
  ASSERT_EQ(11u, csv.size());  // header, frequency curve, amplitude curve
  for (int i = 0; i < 5; ++i) {
    int curve, point;
    double K, A;
    ASSERT_EQ(4, std::sscanf(csv[6 + i].c_str(), "%d,%d,%lf,%lf", &curve, &point, &K, &A));
    EXPECT_EQ(2, curve);
    EXPECT_DOUBLE_EQ(1 + 0.5 * i, K);
    EXPECT_NEAR(4 / kPi * K / 8, A, 1e-9);
  }
}

TEST_F(NonlinearCommandsTest, HarmonicRefusals) {
  const auto noBlock = Cli({"harmonic", kExamples + "closed-loop.shm"});
  EXPECT_EQ(1, noBlock.status);
  // Position 0: the error must be the transcript's first line.
  EXPECT_EQ(0u, noBlock.out.find("error: Гармоническая линеаризация невозможна\n"));
  // Block 4 is a linear block of the loop, not the nonlinear one, so the run fails with status 1.
  const auto wrongBlock = Cli({"harmonic", kRelayLoop, "--entry", "4"});
  EXPECT_EQ(1, wrongBlock.status);
  // --param-range and --mark need each other; either one alone is a usage error.
  EXPECT_EQ(2, Cli({"harmonic", kRelayLoop, "--param-range", "1,2,1"}).status);
  EXPECT_EQ(2, Cli({"harmonic", kRelayLoop, "--mark", "4:K"}).status);
  const auto noParameter = Cli({"harmonic", kRelayLoop, "--mark", "4:Q", "--param-range", "1,2,1"});
  EXPECT_EQ(2, noParameter.status);
  // The message lists the parameters block 4 does have.
  EXPECT_NE(std::string::npos,
            noParameter.err.find("block 4 has no parameter Q (it has K, T, Nu)"));
}

TEST_F(NonlinearCommandsTest, PopovCriticalGainAndTheModifiedHodograph) {
  // 0 to 10 in steps of 0.01 gives the hodograph's 1000 points; with the 51-point line and a
  // header the CSV has 1 + 1000 + 51 = 1052 lines.
  const auto result = Cli({"popov", kSaturationLoop, "--range", "0,10,0.01", "--csv", Out("p.csv"),
                           "--svg", Out("p.svg")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  EXPECT_NE(std::string::npos, result.out.find("notice: Kkrit =  1.00000E+00\n"));
  EXPECT_NE(std::string::npos,
            result.out.find("graph: kind 4 | Godograf (1000 points) | Line (51 points)\n"));
  const auto figures = Figures(result.out, "popov: ");
  ASSERT_EQ(2u, figures.size());
  // At sqrt 3 the loop 8/(1 + s)^3 has |G| = 1 on the negative real axis, and the expected
  // critical gain is 1.
  EXPECT_NEAR(1, figures[0], 1e-9);
  EXPECT_EQ(1052u, Csv("p.csv").size());
  EXPECT_NE(std::string::npos, ReadText(Path("p.svg")).find("<svg"));

  // The ideal relay is a nonlinear block the criterion does not treat: it is named as such.
  const auto relay = Cli({"popov", kRelayLoop});
  EXPECT_EQ(1, relay.status);
  EXPECT_EQ(0u, relay.out.find("error: Block 3 is an ideal relay (code 66): its gain near zero is "
                               "unbounded"))
      << relay.out;
  // The same run with --csv but without --range is refused with status 2.
  EXPECT_EQ(2, Cli({"popov", kSaturationLoop, "--csv", Out("x.csv")}).status);

  // (0.5 s + 1)/(s + 1)^3 behind the saturation: every gain is admissible.
  const auto unbounded =
      Cli({"popov", WriteLoop("every-gain.shm", 67, {{24, {0.5L, 1}}, Lag(1, 1), Lag(1, 1)})});
  ASSERT_EQ(0, unbounded.status) << unbounded.out << unbounded.err;
  // An unbounded critical gain reads "infinity" in the notice and "inf" among the popov figures.
  EXPECT_NE(std::string::npos, unbounded.out.find("notice: Kkrit = infinity\n")) << unbounded.out;
  EXPECT_NE(std::string::npos, unbounded.out.find("popov: inf ")) << unbounded.out;
}

TEST_F(NonlinearCommandsTest, SynthesisOfTheCascadesRegulators) {
  const auto result = Cli(
      {"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "P,P", "--csv", Out("s.csv")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  EXPECT_NE(std::string::npos, result.out.find("memo:  3 - PID regulator \n"));
  EXPECT_NE(std::string::npos, result.out.find("screen: Coefficients of the regulator W1 \n"));
  EXPECT_NEAR(12 / 3.3, Figures(result.out, "RG1: ")[0], 1e-9);
  EXPECT_NEAR(0.7 * 30 / 3.3, Figures(result.out, "RG2: ")[0], 1e-9);
  const auto csv = Csv("s.csv");
  // A header and one line per regulator, RG1 and RG2.
  ASSERT_EQ(3u, csv.size());
  EXPECT_EQ("regulator,type,k,ti,td", csv[0]);

  const auto tooBig =
      Cli({"synthesize", "--w1", "2;1 1 1 1 1 1 1 1 1 1 1", "--w3", "1;1 2 1", "--types", "1,2"});
  EXPECT_EQ(1, tooBig.status);
  EXPECT_NE(std::string::npos, tooBig.out.find("error:  N(p) polinom order too big, try again \n"));
  // The type pair P,PD is refused as usage, status 2.
  EXPECT_EQ(2, Cli({"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "P,PD"}).status);
  // W1 = 2/1 has no s term, and the message names RG2 as the regulator whose rule needs it.
  const auto zero = Cli({"synthesize", "--w1", "2;1", "--w3", "1;1 2 1", "--types", "P,P"});
  EXPECT_EQ(1, zero.status);
  EXPECT_NE(std::string::npos,
            zero.out.find("error: The coefficient of s is 0: the tuning rule cannot be applied "
                          "(RG2)\n"));
}

TEST_F(NonlinearCommandsTest, TuningForAnOscillationIndex) {
  // 1/(s (1 + s)) with M = 1.5: Kr = 1/(4 z^2), z^2 = (1 - sqrt(5)/3)/2.
  const auto p = Cli({"tune", "--tf", "1;0 1 1", "--type", "P", "--M", "1.5", "--range",
                      "0,5,0.001", "--csv", Out("t.csv"), "--svg", Out("t.svg")});
  ASSERT_EQ(0, p.status) << p.out << p.err;
  EXPECT_NE(std::string::npos, p.out.find("memo: Результат настройки п-регулятора\n"));
  // 1 - sqrt 5 / 3 = 0.25464, so Kr = 1/(2 * 0.25464) = 1.9635.
  EXPECT_NEAR(1 / (2 * (1 - std::sqrt(5.0) / 3)), Figures(p.out, "Kr: ")[0], 1e-7);
  // A header, the 5000 points of 0 to 5 in steps of 0.001, then two further curves of 75 and 151
  // points.
  EXPECT_EQ(1 + 5000u + 75 + 151, Csv("t.csv").size());
  EXPECT_NE(std::string::npos, ReadText(Path("t.svg")).find("<svg"));

  const auto pi =
      Cli({"tune", "--tf", "1;0 1 1", "--type", "PI", "--ti", "5,25,5", "--range", "0,10,0.001"});
  ASSERT_EQ(0, pi.status) << pi.out << pi.err;
  EXPECT_NE(std::string::npos, pi.out.find("memo: ti     =25\n"));
  EXPECT_NE(std::string::npos, pi.out.find("Ti,Kr: 5 -\n"));
  EXPECT_EQ(10, Figures(pi.out, "chosen: ")[0]);
  EXPECT_NE(std::string::npos, pi.out.find("memo: Ti=10\n"));
  EXPECT_NE(std::string::npos,
            pi.out.find("graph: kind 0 | Grafic Kr(Ti)  (4 points) | Kassatelinaia (2 points)\n"));

  // M = 1 is refused with status 1 and the system's own text.
  const auto lowM = Cli({"tune", "--tf", "1;0 1 1", "--type", "P", "--M", "1"});
  EXPECT_EQ(1, lowM.status);
  EXPECT_NE(std::string::npos, lowM.out.find("error: Error!!! Please insert M>1,01\n"));
  // PD is not a tuning type, and --ti is refused with P; both are usage errors.
  EXPECT_EQ(2, Cli({"tune", "--tf", "1;0 1 1", "--type", "PD"}).status);
  EXPECT_EQ(2, Cli({"tune", "--tf", "1;0 1 1", "--type", "P", "--ti", "1,2,1"}).status);
}

// With --language the memo lines of the tuning come in that interface language; without it they
// stay the system's own texts.
TEST_F(NonlinearCommandsTest, TuningMemoInTheChosenInterfaceLanguage) {
  const std::vector<std::string> tune = {"tune", "--tf", "1;1 3 3 1", "--type", "P"};
  // Copies the base arguments and appends extra, so each run differs only in --language.
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = tune;
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(args);
  };
  const auto own = with({});
  const auto english = with({"--language", "en"});
  const auto romanian = with({"--language", "ro"});
  for (const auto* run : {&own, &english, &romanian}) ASSERT_EQ(0, run->status) << run->out;
  EXPECT_NE(std::string::npos, own.out.find("memo: Результат настройки п-регулятора\n"));
  EXPECT_NE(std::string::npos, english.out.find("memo: Result of the P-regulator tuning\n"));
  // No word of the system's own memo may remain in the English transcript.
  EXPECT_EQ(std::string::npos, english.out.find("Результат"));
  EXPECT_NE(std::string::npos, romanian.out.find("memo: Rezultatul acordării regulatorului P\n"));
  // Translation changes only texts: every transcript has the same number of lines.
  EXPECT_EQ(SplitLines(own.out).size(), SplitLines(english.out).size());
}

// What each command refuses, with the status and the message that says why: bad options (2),
// and schemes or plants the method cannot take (1, the system's message in the transcript).
TEST_F(NonlinearCommandsTest, RefusalsOfEveryCommand) {
  // Three loops built for refusals: twoBlocks has a second nonlinear block (code 45) among its
  // links, open is left unclosed, and second carries block 67 with only two links.
  const std::string twoBlocks =
      WriteLoop("two.shm", 66, {Lag(1, 1), {45, {}}, Lag(1, 1)});  // a second nonlinear block
  const std::string open = WriteLoop("open.shm", 66, {Lag(1, 1), Lag(1, 1), Lag(1, 1)}, false);
  const std::string second = WriteLoop("second.shm", 67, {Lag(1, 1), Lag(1, 1)});
  // Each message is a substring, so prefixes such as "--range: " or "q" only need to appear in the
  // chosen stream; "0,1e6,1e-3" would be 1e9 points, far over the 10000 limit.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;  // in the standard error for status 2, in the transcript for 1
  } cases[] = {
      // harmonic
      {{"harmonic", kRelayLoop, "--mark", "4:K", "--param-range", "1,3,0"},
       2,
       "--param-range: The step must not be 0"},
      {{"harmonic", kRelayLoop, "--mark", "4:K", "--param-range", "3,1,0.5"},
       2,
       "--param-range: The step leads away from the end of the range"},
      {{"harmonic", kRelayLoop, "--mark", "4:K", "--param-range", "0,1e6,1e-3"},
       2,
       "--param-range: Too many points: at most 10000"},
      {{"harmonic", kRelayLoop, "--mark", "4:K", "--param-range", "1,x,1"}, 2, "x"},
      {{"harmonic", kRelayLoop, "--entry", "0"}, 2, "--entry needs a block number 1..255"},
      {{"harmonic", kRelayLoop, "--entry", "2.5"}, 2, "--entry needs a block number 1..255"},
      {{"harmonic", kRelayLoop, "--mark", "4:K", "--mark", "5:K", "--param-range", "1,2,1"},
       2,
       "--param-range needs exactly one --mark N:NAME"},
      {{"harmonic", twoBlocks},
       1,
       "Block 5 is not a linear link: the loop of block 3 may hold no other nonlinear block"},
      {{"harmonic", open},
       1,
       "Block 3 is not in a loop: its output does not come back to its input"},
      // popov
      {{"popov", kSaturationLoop, "--range", "0,10,0"}, 2, "--range: "},
      {{"popov", kSaturationLoop, "--range", "10,1,0.1"}, 2, "--range: "},
      {{"popov", kExamples + "closed-loop.shm"}, 1, "error: Где нелинейный блок ?"},
      {{"popov", second}, 1, "error:  Only for n > 2 "},
      {{"popov", twoBlocks, "--entry", "5"}, 1, "error: Где нелинейный блок ?"},
      // synthesize
      {{"synthesize", "--w1", "2;1 3", "--w3", "1 1 1 1 1 1 1 1 1 1 1;1 2 1", "--types", "P,P"},
       1,
       "error:  M(p) polinom order too big, try again "},
      {{"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1"}, 2, "synthesize needs --w1, --w3 and"},
      {{"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "PI"},
       2,
       "--types needs two regulator types T1,T2"},
      {{"synthesize", "--w1", "2;1 q", "--w3", "1;1 2 1", "--types", "P,P"}, 2, "q"},
      {{"synthesize", "--w1", "2", "--w3", "1;1 2 1", "--types", "P,P"}, 2, "--w1"},
      // tune
      {{"tune", "--tf", "1;0 1 1", "--type", "PI", "--ti", "0,5,1"},
       2,
       "--ti: Ti must be greater than 0"},
      {{"tune", "--tf", "1;0 1 1", "--type", "PI", "--ti", "1,5,0"},
       2,
       "--ti: The Ti step must be greater than 0"},
      {{"tune", "--tf", "1;0 1 1", "--type", "PID", "--ti", "5,1,1"},
       2,
       "--ti: Ti end must not be less than Ti beg"},
      {{"tune", "--tf", "1;0 1 1", "--type", "P", "--range", "5,1,0.1"}, 2, "--range: "},
      {{"tune", "--tf", "1;0 1 1", "--type", "P", "--range", "0,5,0"}, 2, "--range: "},
      {{"tune", "--tf", "1;0 1 1", "--type", "P", "--M", "big"}, 2, "--M needs a number"},
      {{"tune", "--tf", "1;0 1 1", "--type", "PI", "--alpha", "0.2"}, 2, "--alpha is for PID"},
      {{"tune", "--tf", "1;0 1 1"}, 2, "tune needs --type P, PI or PID"},
      {{"tune", "--type", "P"}, 2, "tune needs --entry K or --tf"},
      {{"tune", kExamples + "closed-loop.shm", "--tf", "1;1", "--type", "P"},
       2,
       "tune --tf takes no FILE"},
      {{"tune", kRelayLoop, "--entry", "1", "--type", "P"},
       1,
       "error: The scheme has no frequency-characteristics block (code 60)"},
  };
  for (const auto& c : cases) {
    std::string line;
    // Joins the arguments into one line so a failing case names its command in the trace.
    for (const auto& arg : c.args) line += arg + ' ';
    SCOPED_TRACE(line);
    const auto result = Cli(c.args);
    EXPECT_EQ(c.status, result.status) << result.out << result.err;
    // Status 2 reasons are looked for on standard error, status 1 messages in the transcript.
    EXPECT_NE(std::string::npos, (c.status == 2 ? result.err : result.out).find(c.message))
        << result.out << result.err;
  }
}

// --json writes each command's result record, with the figures the transcript's own lines give.
TEST_F(NonlinearCommandsTest, JsonDocumentsOfEveryCommand) {
  using testing::JsonReader;
  auto document = [&](const std::vector<std::string>& args, const std::string& name) {
    // Appends --json with a file in the fixture's folder, runs, expects success and parses the
    // file; Parse throws on a malformed document, which fails the test.
    std::vector<std::string> all = args;
    all.push_back("--json");
    all.push_back(Out(name));
    const auto result = Cli(all);
    EXPECT_EQ(0, result.status) << result.out << result.err;
    return std::pair{result.out, JsonReader::Parse(ReadText(Path(name)))};
  };
  {
    const auto [out, json] = document({"harmonic", kRelayLoop}, "h.json");
    EXPECT_EQ("harmonic", json["command"].text);
    ASSERT_EQ(1u, json["crossovers"].items.size());
    // DOUBLE_EQ allows only a few ULPs, so the record must hold the number the transcript prints,
    // not merely a close one.
    EXPECT_DOUBLE_EQ(Figures(out, "harmonic: ")[1], json["oscillation"]["amplitude"].number);
    EXPECT_NEAR(std::sqrt(3.0), json["oscillation"]["frequency"].number, 1e-12);
    EXPECT_EQ("W =  1.7321E+00,A =  3.1831E-01", json["verdict"].text);
  }
  {
    const auto [out, json] = document(
        {"harmonic", kRelayLoop, "--mark", "4:K", "--param-range", "1,3,0.5"}, "study.json");
    EXPECT_EQ("K4", json["parameter"].text);
    EXPECT_EQ(0.5, json["range"]["step"].number);
    ASSERT_EQ(5u, json["points"].items.size());
    // points[4] is the fifth value, 1 + 4 * 0.5 = 3, with A = 4/pi * 3/8 = 0.4775.
    EXPECT_EQ(3, json["points"][4]["value"].number);
    EXPECT_NEAR(4 / kPi * 3 / 8, json["points"][4]["amplitude"].number, 1e-9);
  }
  {
    const auto [out, json] = document({"popov", kSaturationLoop}, "p.json");
    EXPECT_DOUBLE_EQ(Figures(out, "popov: ")[0], json["kkrit"].number);
    EXPECT_DOUBLE_EQ(Figures(out, "popov: ")[1], json["q"].number);
    // unbounded is false for the saturation loop, whose Kkrit is finite.
    EXPECT_FALSE(json["unbounded"].boolean);
    EXPECT_EQ(3, json["block"].number);
  }
  {
    const auto [out, json] = document(
        {"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "PI,P"}, "s.json");
    EXPECT_EQ("PI", json["RG1"]["type"].text);
    // For a PI regulator ti is the second figure on the RG1 line.
    EXPECT_DOUBLE_EQ(Figures(out, "RG1: ")[1], json["RG1"]["ti"].number);
    EXPECT_DOUBLE_EQ(Figures(out, "RG2: ")[0], json["RG2"]["k"].number);
  }
  {
    const auto [out, json] = document(
        {"tune", "--tf", "1;0 1 1", "--type", "PI", "--ti", "5,25,5", "--range", "0,10,0.001"},
        "t.json");
    EXPECT_EQ("PI", json["type"].text);
    ASSERT_EQ(5u, json["table"].items.size());
    EXPECT_EQ(JsonValueKind(json["table"][0]["kr"]), "null");  // Ti = 5 is not limited by M
    // chosen: gives Ti first and Kr second, as in the PI tuning run above.
    EXPECT_EQ(Figures(out, "chosen: ")[0], json["ti"].number);
    EXPECT_DOUBLE_EQ(Figures(out, "chosen: ")[1], json["kr"].number);
    // ki in the record equals 1/ti.
    EXPECT_DOUBLE_EQ(1 / json["ti"].number, json["ki"].number);
  }
}

}  // namespace
}  // namespace veltan
