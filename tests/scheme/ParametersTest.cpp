/*
 * Tests the parameter layer in four groups. The registry collects references to marked parameter
 * records and renames each one by its block's number. The text functions format values for the
 * dialog and the table, and they parse typed texts, including multiples of pi. ParameterDialog
 * asks a prompt for new texts and writes parsed values and marks back through row pointers, and
 * the Workbench fills a table of all block parameters and edits one value from a row. ScriptedHost
 * answers prompts from a queue and records prompt and error lines for the checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/Parameters.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"

namespace veltan {
namespace {

constexpr long double kPi = 3.1415926535897932385L;

// --- registry ----------------------------------------------------------------------------------

TEST(ParameterRegistryTest, OnlyMarkedRecordsAreRegisteredAndRenamedByBlockNumber) {
  struct Case {
    const char* name;
    int number;
    const char* renamed;
  } cases[] = {
      {"K", 5, "K5"}, {"K5", 5, "K5"}, {"T12", 3, "T3"}, {"a1b2", 255, "ab255"}, {"7", 9, "9"},
  };
  // Every digit is dropped from the name and the block number appended. K5 at 5 stays K5 rather
  // than K55, T12 at 3 becomes T3, a1b2 at 255 becomes ab255, and 7 at 9 becomes 9.
  for (const auto& c : cases) {
    ParameterRegistry registry;
    ParameterRecord marked{1.0L, 1, c.name};
    ParameterRecord unmarked{2.0L, 0, c.name};
    // An unmarked record is accepted, but it is neither stored nor renamed.
    EXPECT_TRUE(registry.RegisterParameter(unmarked, c.number));
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_EQ(unmarked.name, c.name) << "an unmarked name is left alone";
    EXPECT_TRUE(registry.RegisterParameter(marked, c.number));
    ASSERT_EQ(registry.Count(), 1);
    // The registry holds the caller's record itself, so the rename is visible through both.
    EXPECT_EQ(&registry.Entry(0), &marked);
    EXPECT_EQ(marked.name, c.renamed);
  }
}

TEST(ParameterRegistryTest, RegisteringAgainUnderAnotherNumberReplacesTheNumber) {
  ParameterRecord k{1.0L, 1, "K"};
  ParameterRegistry registry;
  registry.RegisterParameter(k, 5);
  registry.Clear();
  registry.RegisterParameter(k, 5);
  EXPECT_EQ(k.name, "K5");
  registry.Clear();
  // After Clear the same record can be registered under 12. Its old digits give way, so K5 becomes
  // K12 rather than K512.
  registry.RegisterParameter(k, 12);
  EXPECT_EQ(k.name, "K12");
}

TEST(ParameterRegistryTest, LongNamesStayWithin254Characters) {
  ParameterRecord record{1.0L, 1, std::string(254, 'x')};
  ParameterRegistry registry;
  // Appending 123 to 254 characters would give 257; the name is held at 254.
  registry.RegisterParameter(record, 123);
  EXPECT_EQ(record.name.size(), 254u);
}

TEST(ParameterRegistryTest, HoldsTenEntriesAndRefusesTheEleventh) {
  std::vector<ParameterRecord> records(11, ParameterRecord{1.0L, 1, "K"});
  ParameterRegistry registry;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(registry.RegisterParameter(records[i], i + 1));
  // The eleventh record is refused and, unlike an accepted one, keeps its name.
  EXPECT_FALSE(registry.RegisterParameter(records[10], 11));
  EXPECT_EQ(registry.Count(), 10);
  EXPECT_EQ(records[10].name, "K");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(&registry.Entry(i), &records[i]);
}

TEST(ParameterRegistryTest, BlocksRegisterTheirMarkedParametersWithTheirNumber) {
  Scheme scheme{BlockFamilies()};
  PlaceBlock(scheme, 10, 10, 30);
  // Column 1 comes before column 10, so the block placed second gets number 1.
  BlockObject* link = PlaceBlock(scheme, 1, 1, 22);  // numbered 1, the amplifier becomes 2
  ASSERT_EQ(link->Number, 1);
  link->Parameters()[1].mark = 1;  // T
  // Index 1 of the link is T and index 0 of the amplifier is k, as the expected names show; only
  // these two are marked.
  scheme.Block(2)->Parameters()[0].mark = 1;
  ParameterRegistry registry;
  for (const auto& block : scheme.BlockList()) block->RegisterParameters(registry);
  ASSERT_EQ(registry.Count(), 2);
  EXPECT_EQ(registry.Entry(0).name, "T1");
  EXPECT_EQ(registry.Entry(1).name, "k2");
  // The link's unmarked K keeps its name.
  EXPECT_EQ(link->Parameters()[0].name, "K");
}

// --- number texts ------------------------------------------------------------------------------

TEST(ParameterTextTest, FormatKeepsOneTrailingZeroAndTheFieldsBlanks) {
  struct Case {
    long double value;
    const char* text;
  } cases[] = {
      {1.0L, " 1.0"},
      {2.5L, " 2.50"},
      {0.0L, " 0.0"},
      {-1.0L, "-1.0"},
      {10.0L, "10.0"},
      {100.0L, "100.0"},
      {0.1L, " 0.10"},
      {1234.5L, "1234.50"},
      {0.12345678901L, " 0.12345678901"},  // last decimal not 0: unchanged
      {-0.25L, "-0.250"},
  };
  // One zero follows the last nonzero decimal, so 2.5 reads 2.50 and -0.25 reads -0.250, while a
  // value using all 11 decimals gets none. Non-negative values with a single integer digit start
  // with a blank where a minus sign would stand, as in " 1.0" against "-1.0". Values such as 10.0
  // and longer need no blank.
  for (const auto& c : cases) EXPECT_EQ(FormatParameter(c.value), c.text) << double(c.value);
}

TEST(ParameterTextTest, ParseReadsNumbersAndMultiplesOfPi) {
  struct Case {
    const char* text;
    long double value;
  } cases[] = {
      {"2pi", 2 * kPi}, {"0.5Pi", kPi / 2}, {"-2pi", -2 * kPi}, {"1.0", 1},
      {" 1.0", 1},      {"-3", -3},         {".5", 0.5},        {"5.", 5},
      {"1e3", 1000},    {"0", 0},           {" 2.50", 2.5},     {"1E-2", 0.01L},
  };
  for (const auto& c : cases) {
    // Accepted forms include an optional leading blank, a missing digit on one side of the point,
    // an exponent in either case, and a pi or Pi suffix that multiplies the number.
    const auto parsed = ParseParameterText(c.text);
    ASSERT_TRUE(parsed) << c.text;
    // The tolerance is relative for values above 1 and absolute below.
    EXPECT_NEAR(static_cast<double>(*parsed), static_cast<double>(c.value),
                1e-15 * std::max(1.0, std::fabs(static_cast<double>(c.value))))
        << c.text;
  }
  // 2pi must also match the nearest double exactly, not just within tolerance.
  EXPECT_EQ(static_cast<double>(*ParseParameterText("2pi")), 6.283185307179586);
}

TEST(ParameterTextTest, ParseRefusesWhatIsNotANumber) {
  // Only pi and Pi are accepted as a suffix, so 2PI fails. Texts with nothing to read also fail,
  // as do commas, hex, nan and inf. Magnitudes such as 2e38, or 1e38 times pi, are refused as too
  // large, like 1e400.
  for (const char* text : {"", " ", "-", ".", "abc", "1.2.3", "2PI", "pi2", "1,5", "1e", "--1",
                           "1 2", "0x10", "nan", "inf", "1e400", "2e38", "1e38pi"})
    EXPECT_FALSE(ParseParameterText(text)) << '"' << text << '"';
}

TEST(ParameterTextTest, EveryFormattedValueParsesBack) {
  for (long double v : {1.0L, 2.5L, -0.25L, 1234.5L, 0.0L, 1e6L, -7.125L}) {
    // Whatever FormatParameter writes, its leading blank and extra zero included, must parse back
    // to the exact value.
    const auto parsed = ParseParameterText(FormatParameter(v));
    ASSERT_TRUE(parsed) << FormatParameter(v);
    EXPECT_EQ(*parsed, v);
  }
}

TEST(ParameterTextTest, TableValuesUseTheGeneralFormat) {
  EXPECT_EQ(FormatTableValue(1), "1");
  EXPECT_EQ(FormatTableValue(0.5L), "0.5");
  EXPECT_EQ(FormatTableValue(-2.25L), "-2.25");
  EXPECT_EQ(FormatTableValue(0), "0");
  EXPECT_EQ(FormatTableValue(123456789), "123456789");
  // At most nine significant digits are shown, with trailing zeros dropped. So 2pi shows as
  // 6.28318531, and integers show with no point.
  EXPECT_EQ(FormatTableValue(2 * kPi), "6.28318531");
}

// --- the dialog --------------------------------------------------------------------------------

class ParameterDialogTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ParameterDialog dialog{host};
  Real48 k = 1.0L, t = 2.5L, nu = 0;
  std::uint8_t markK = 0, markT = 1, markNu = 0;
  // Rows point at the fixture's own fields, so the dialog's writes can be checked there.
  std::vector<ParameterDialog::Row> Rows() {
    return {{"K", &k, &markK}, {"T", &t, &markT}, {"H y", &nu, &markNu}};
  }
};

TEST_F(ParameterDialogTest, ShowsEveryRowAndAcceptsTypedValues) {
  host.QueueAnswer({"2pi", "0.5Pi"});
  // Two answers fill the first two rows; the third row keeps its formatted 0.0.
  EXPECT_TRUE(dialog.EditParameters(Rows()));
  EXPECT_EQ(host.Lines("prompt: "),
            std::vector<std::string>{"prompt: Input Parameters: | K=2pi | T=0.5Pi | H y=0.0"});
  // Expected values go through the same Real48 conversion as the stored fields before comparing.
  EXPECT_EQ(k.ToDouble(), Real48(2 * kPi).ToDouble());
  EXPECT_EQ(t.ToDouble(), Real48(kPi / 2).ToDouble());
  EXPECT_EQ(nu.ToDouble(), 0.0);
  EXPECT_EQ(markT, 1) << "marks survive a confirmed dialog";
}

TEST_F(ParameterDialogTest, CancelLeavesValuesAndMarksAlone) {
  host.QueueCancel();
  // Cancel returns false and writes neither values nor marks.
  EXPECT_FALSE(dialog.EditParameters(Rows()));
  EXPECT_EQ(k.ToDouble(), 1.0);
  EXPECT_EQ(t.ToDouble(), 2.5);
  EXPECT_EQ(markT, 1);
  // An empty queue cancels too.
  EXPECT_FALSE(dialog.EditValues(Rows()));
  // Both calls reached the prompt; the second found no queued answer.
  EXPECT_EQ(host.PromptCount(), 2);
}

TEST_F(ParameterDialogTest, ConfirmingWithoutTypingKeepsValuesTheFieldCannotShow) {
  // 11 decimals show 1e-12 as 0.0 and 1/3 as 0.33333333333; neither may change unless typed.
  k = 1e-12L;
  t = 1.0L / 3;
  const double kBefore = k.ToDouble(), tBefore = t.ToDouble();
  // An empty answer list confirms the dialog without typing into any field.
  host.QueueAnswer({});
  ASSERT_TRUE(dialog.EditParameters(Rows()));
  EXPECT_EQ(k.ToDouble(), kBefore);
  EXPECT_EQ(t.ToDouble(), tBefore);
  // Typed 0 now clears K, even though the field showed 0.0 before.
  host.QueueAnswer({"0", "0.33333333333"});  // typed texts are taken as typed
  ASSERT_TRUE(dialog.EditParameters(Rows()));
  EXPECT_EQ(k.ToDouble(), 0.0);
  EXPECT_EQ(t.ToDouble(), Real48(0.33333333333L).ToDouble());
}

TEST_F(ParameterDialogTest, EditValuesHasNoMarkBoxes) {
  std::vector<PromptRow> seen;
  struct Spy final : ParameterPrompt {
    std::vector<PromptRow>* seen;
    // The spy records the rows it is shown, then ticks the first mark box and types 3 into the
    // first field.
    bool PromptParameters(const std::string&, std::vector<PromptRow>& rows) override {
      *seen = rows;
      rows[0].mark = true;
      rows[0].text = "3";
      return true;
    }
  } spy;
  spy.seen = &seen;
  ParameterDialog spyDialog(spy);
  markK = 0;
  EXPECT_TRUE(spyDialog.EditValues(Rows()));
  ASSERT_EQ(seen.size(), 3u);
  // EditValues disables every mark box and drops the ticked mark, while still taking the typed
  // value.
  for (const auto& row : seen) EXPECT_FALSE(row.markEnabled);
  EXPECT_EQ(k.ToDouble(), 3.0);
  EXPECT_EQ(markK, 0) << "EditValues ignores marks";
  EXPECT_TRUE(spyDialog.EditParameters(Rows()));
  // EditParameters enables the boxes, shows T's existing mark, and writes the ticked first box
  // back to markK.
  EXPECT_TRUE(seen[0].markEnabled);
  EXPECT_TRUE(seen[1].mark);
  EXPECT_EQ(markK, 1);
}

// --- blocks' dialogs and the parameter table ---------------------------------------------------

class ParameterTableTest : public ::testing::Test {
 protected:
  // Numbers follow column order: the blocks at (1, 1), (3, 10), (6, 1) and (10, 1) become blocks 1
  // to 4.
  void SetUp() override {
    PlaceBlock(bench.scheme(), 1, 1, 22);   // 1: K, T, Nu
    PlaceBlock(bench.scheme(), 3, 10, 17);  // 2: a junction, never listed
    PlaceBlock(bench.scheme(), 6, 1, 62);   // 3: no parameters
    PlaceBlock(bench.scheme(), 10, 1, 30);  // 4: k
  }
  double Value(int number, int index) {
    return bench.scheme().Block(number)->Parameters()[index].value.ToDouble();
  }
  ScriptedHost host;
  Workbench bench{host};
};

TEST_F(ParameterTableTest, OpeningABlockAsksItsParameters) {
  host.QueueAnswer({"2pi"});
  // The amplifier has one parameter, so its dialog has one row.
  bench.OpenBlock(4);
  EXPECT_EQ(host.Lines("prompt: "), std::vector<std::string>{"prompt: Input Parameters: | K=2pi"});
  EXPECT_EQ(Value(4, 0), Real48(2 * kPi).ToDouble());
  host.QueueAnswer({"3", "0.5", "-1"});
  // Three answers in row order set K, T and Nu of block 1.
  bench.OpenBlock(1);
  EXPECT_EQ(Value(1, 0), 3.0);
  EXPECT_EQ(Value(1, 1), 0.5);
  EXPECT_EQ(Value(1, 2), -1.0);
}

TEST_F(ParameterTableTest, ListsEveryParameterOfBlocksThatHaveThem) {
  // Blocks 2 and 3 have no parameters and get no rows. Only the first row of a block carries its
  // number and name, and values use the table format, so 1.0 shows as 1.
  const ParameterTable table = bench.FillParameterTable();
  struct Row {
    std::string number, name, parameter, value;
  };
  const std::vector<Row> expected{
      {"1", "Апериодическое звено", "K", "1"},
      {"", "", "T", "1"},
      {"", "", "Nu", "0"},
      {"4", "Усилитель", "k", "1"},
  };
  ASSERT_EQ(table.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table.rows[i].number, expected[i].number);
    EXPECT_EQ(table.rows[i].blockName, expected[i].name);
    EXPECT_EQ(table.rows[i].parameter, expected[i].parameter);
    EXPECT_EQ(table.rows[i].value, expected[i].value);
  }
}

TEST_F(ParameterTableTest, EditingARowChangesThatParameterOnlyWithoutADialog) {
  ParameterTable table = bench.FillParameterTable();
  struct Case {
    int row;
    const char* text;
    int number, index;
    double value;
  } cases[] = {
      {2, "0.5", 1, 2, 0.5},
      {0, "-4", 1, 0, -4},
      {1, "8", 1, 1, 8},
      {3, "0.5pi", 4, 0, 0},
  };
  // The pi case is compared with the Real48 rounding of pi/2, filled in after the array.
  cases[3].value = Real48(kPi / 2).ToDouble();
  // Rows 0 to 2 are K, T and Nu of block 1, and row 3 is k of block 4, as the table listing shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Snapshot of every parameter of blocks 1 and 4 in table order, to prove the edit touched only
    // its own.
    std::vector<double> before;
    for (int n : {1, 4})
      for (const auto& p : bench.scheme().Block(n)->Parameters())
        before.push_back(p.value.ToDouble());
    ASSERT_TRUE(bench.EditTableValue(table, c.row, c.text));
    EXPECT_EQ(Value(c.number, c.index), c.value);
    // Nothing else moved.
    size_t at = 0;
    for (int n : {1, 4})
      for (int i = 0; i < static_cast<int>(bench.scheme().Block(n)->Parameters().size()); ++i, ++at)
        if (n != c.number || i != c.index) {
          EXPECT_EQ(Value(n, i), before[at]) << n << "/" << i;
        }
    // The edited row's text is refreshed to what a new fill would show.
    EXPECT_EQ(table.rows[c.row].value, bench.FillParameterTable().rows[c.row].value);
  }
  // No prompt was shown during the table edits.
  EXPECT_EQ(host.PromptCount(), 0);
  // The next Open shows its dialog again.
  host.QueueCancel();
  bench.OpenBlock(4);
  // Opening block 4 afterwards still prompts.
  EXPECT_EQ(host.PromptCount(), 1);
}

TEST_F(ParameterTableTest, RefusedTextsAndOrphanRowsChangeNoBlock) {
  ParameterTable table = bench.FillParameterTable();
  // An unparsable text and rows outside the table are refused.
  EXPECT_FALSE(bench.EditTableValue(table, 1, "abc"));
  EXPECT_FALSE(bench.EditTableValue(table, 9, "1"));
  EXPECT_FALSE(bench.EditTableValue(table, -1, "1"));
  EXPECT_EQ(Value(1, 1), 1.0);
  EXPECT_EQ(table.rows[1].value, "1");

  // A value the block refuses (T = -h divides the lag's law by zero) is shown as an error and
  // changes nothing; an accepted one is told to the observer.
  std::vector<std::string> told;
  bench.ObserveParameters(
      [&](int number, const std::string& name) { told.push_back(std::to_string(number) + name); });
  // Block 1 refuses T = -0.01. The edit reports one error naming the block and leaves both the
  // value and the observer untouched.
  EXPECT_FALSE(bench.EditTableValue(table, 1, "-0.01"));
  EXPECT_EQ(Value(1, 1), 1.0);
  ASSERT_EQ(host.Lines("error: ").size(), 1u);
  EXPECT_NE(host.Lines("error: ")[0].find("Block 1 (Апериодическое звено): "), std::string::npos);
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(bench.EditTableValue(table, 3, "2"));
  // The accepted edit of row 3 tells the observer block 4 and parameter k.
  EXPECT_EQ(told, std::vector<std::string>{"4k"});

  // A value row with no block row above it: the table starts over with four empty rows.
  ParameterTable orphan;
  orphan.rows = {{"", "", "K", "1", 1}, {"", "", "T", "1", 1}};
  // Rows with no block row above them cannot be edited; the table is reset to four empty rows.
  EXPECT_FALSE(bench.EditTableValue(orphan, 1, "5"));
  ASSERT_EQ(orphan.rows.size(), 4u);
  for (const auto& row : orphan.rows)
    EXPECT_TRUE(row.number.empty() && row.blockName.empty() && row.parameter.empty() &&
                row.value.empty());
  // None of these refusals opened a prompt.
  EXPECT_EQ(host.PromptCount(), 0);
}

}  // namespace
}  // namespace veltan
