// veltan-cli harmonic, popov, synthesize and tune end to end: transcripts, exact figures, CSV and
// SVG files, refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/CliRunner.h"

namespace veltan {
namespace {

using testing::CliFolderTest;
using testing::ReadText;
using testing::SplitLines;

constexpr double kPi = 3.14159265358979323846;
const std::string kExamples = std::string(VELTAN_DATA_DIR) + "/examples/";
// An ideal relay (block 3, levels +-1) in a loop of 2/(1 + s)^3 (blocks 4, 5, 6).
const std::string kRelayLoop = kExamples + "relay-loop.shm";
// A saturation (block 3, level 1, slope 2) in a loop of 8/(1 + s)^3.
const std::string kSaturationLoop = kExamples + "saturation-loop.shm";

class NonlinearCommandsTest : public CliFolderTest {
 protected:
  std::string Out(const std::string& name) const { return Path(name).string(); }
  std::vector<std::string> Csv(const std::string& name) const {
    return SplitLines(ReadText(Path(name)));
  }
  // The numbers after `prefix` on the first line that starts with it.
  static std::vector<double> Figures(const std::string& out, const std::string& prefix) {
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
  EXPECT_NE(std::string::npos, result.out.find("notice: W =  1.7321E+00,A =  3.1831E-01\n"));
  const auto figures = Figures(result.out, "harmonic: ");
  ASSERT_EQ(2u, figures.size());
  EXPECT_NEAR(std::sqrt(3.0), figures[0], 1e-12);
  EXPECT_NEAR(4 / kPi * 2 / 8, figures[1], 1e-12);
  EXPECT_EQ(2u, Csv("h.csv").size());
}

TEST_F(NonlinearCommandsTest, HarmonicBalanceOverAMarkedGain) {
  const auto result = Cli({"harmonic", kRelayLoop, "--mark", "4:K", "--param-range", "1,3,0.5",
                           "--csv", Out("study.csv")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  EXPECT_NE(std::string::npos,
            result.out.find("prompt: Input Parameters: | K4(beg)=1 | K4(end)=3 | K4(step)=0.5\n"));
  EXPECT_NE(std::string::npos, result.out.find("graph: kind 11 | Amlitude (5 points)\n"));
  const auto csv = Csv("study.csv");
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
  EXPECT_EQ(0u, noBlock.out.find("error: Гармоническая линеаризация невозможна\n"));
  const auto wrongBlock = Cli({"harmonic", kRelayLoop, "--entry", "4"});
  EXPECT_EQ(1, wrongBlock.status);
  EXPECT_EQ(2, Cli({"harmonic", kRelayLoop, "--param-range", "1,2,1"}).status);
  EXPECT_EQ(2, Cli({"harmonic", kRelayLoop, "--mark", "4:K"}).status);
  const auto noParameter = Cli({"harmonic", kRelayLoop, "--mark", "4:Q", "--param-range", "1,2,1"});
  EXPECT_EQ(2, noParameter.status);
  EXPECT_NE(std::string::npos,
            noParameter.err.find("block 4 has no parameter Q (it has K, T, Nu)"));
}

TEST_F(NonlinearCommandsTest, PopovCriticalGainAndTheModifiedHodograph) {
  const auto result = Cli({"popov", kSaturationLoop, "--range", "0,10,0.01", "--csv", Out("p.csv"),
                           "--svg", Out("p.svg")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  EXPECT_NE(std::string::npos, result.out.find("notice: Kkrit =  1.00000E+00\n"));
  EXPECT_NE(std::string::npos,
            result.out.find("graph: kind 4 | Godograf (1000 points) | Line (51 points)\n"));
  const auto figures = Figures(result.out, "popov: ");
  ASSERT_EQ(2u, figures.size());
  EXPECT_NEAR(1, figures[0], 1e-9);
  EXPECT_EQ(1052u, Csv("p.csv").size());
  EXPECT_NE(std::string::npos, ReadText(Path("p.svg")).find("<svg"));

  const auto relay = Cli({"popov", kRelayLoop});
  EXPECT_EQ(1, relay.status);
  EXPECT_EQ(0u, relay.out.find("error: Где нелинейный блок ?\n"));
  EXPECT_EQ(2, Cli({"popov", kSaturationLoop, "--csv", Out("x.csv")}).status);
}

TEST_F(NonlinearCommandsTest, SynthesisOfTheCascadesRegulators) {
  const auto result = Cli(
      {"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "P,P", "--csv", Out("s.csv")});
  ASSERT_EQ(0, result.status) << result.out << result.err;
  EXPECT_NE(std::string::npos,
            result.out.find("prompt: Input Parameters: | Input W1-N(p) order=1 | "
                            "Input W1-M(p) order=0\n"));
  EXPECT_NE(std::string::npos, result.out.find("screen: Coefficients of the regulator W1 \n"));
  EXPECT_NEAR(12 / 3.3, Figures(result.out, "RG1: ")[0], 1e-9);
  EXPECT_NEAR(0.7 * 30 / 3.3, Figures(result.out, "RG2: ")[0], 1e-9);
  const auto csv = Csv("s.csv");
  ASSERT_EQ(3u, csv.size());
  EXPECT_EQ("regulator,type,k,ti,td", csv[0]);

  const auto tooBig =
      Cli({"synthesize", "--w1", "2;1 1 1 1 1 1 1 1 1 1 1", "--w3", "1;1 2 1", "--types", "1,2"});
  EXPECT_EQ(1, tooBig.status);
  EXPECT_NE(std::string::npos, tooBig.out.find("error:  N(p) polinom order too big, try again \n"));
  EXPECT_EQ(2, Cli({"synthesize", "--w1", "2;1 3", "--w3", "1;1 2 1", "--types", "P,PD"}).status);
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
  EXPECT_NEAR(1 / (2 * (1 - std::sqrt(5.0) / 3)), Figures(p.out, "Kr: ")[0], 1e-7);
  EXPECT_EQ(1 + 5000u + 75 + 151, Csv("t.csv").size());
  EXPECT_NE(std::string::npos, ReadText(Path("t.svg")).find("<svg"));

  const auto pi =
      Cli({"tune", "--tf", "1;0 1 1", "--type", "PI", "--ti", "5,25,5", "--range", "0,10,0.001"});
  ASSERT_EQ(0, pi.status) << pi.out << pi.err;
  EXPECT_NE(std::string::npos, pi.out.find("prompt: Input Parameters: | Ti beg=5 | Ti end=25 | "
                                           "Ti step=5\n"));
  EXPECT_NE(std::string::npos, pi.out.find("Ti,Kr: 5 -\n"));
  EXPECT_EQ(10, Figures(pi.out, "chosen: ")[0]);
  EXPECT_NE(std::string::npos, pi.out.find("memo: Ti=10\n"));
  EXPECT_NE(std::string::npos,
            pi.out.find("graph: kind 0 | Grafic Kr(Ti)  (4 points) | Kassatelinaia (2 points)\n"));

  const auto lowM = Cli({"tune", "--tf", "1;0 1 1", "--type", "P", "--M", "1"});
  EXPECT_EQ(1, lowM.status);
  EXPECT_NE(std::string::npos, lowM.out.find("error: Error!!! Please insert M>1,01\n"));
  EXPECT_EQ(2, Cli({"tune", "--tf", "1;0 1 1", "--type", "PD"}).status);
  EXPECT_EQ(2, Cli({"tune", "--tf", "1;0 1 1", "--type", "P", "--ti", "1,2,1"}).status);
}

}  // namespace
}  // namespace veltan
