// SPDX-License-Identifier: MIT
#include "scoring/blended.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "support/gcc_string_restrict.h"
#include "support/tables.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::MakeTable;
using testing::Rows;

class BlendedTest : public ::testing::Test {
protected:
    // Replaces both the table and the file name, so the loops over cases can reuse one workspace.
    // The file name matters to the tests of missing functions, where the error location is the
    // file, such as "Yonah.txt".
    void load(int target, const Rows& rows) {
        workspace.targets[target].table = MakeTable(rows);
        workspace.targets[target].file = std::string(kTargets[target].caption) + ".txt";
    }

    // The worked example: only Penryn and Northwood loaded.
    void loadWorkedExample() {
        // Each target is scaled so that its first row becomes 1000. Penryn is multiplied by 1000 /
        // 200 = 5, giving 1000, 1250 and 1500; Northwood by 1000 / 400 = 2.5, giving A 1000, C
        // 1100 and B 1250. Northwood lists C before B, so its values must be matched by name and
        // not by row.
        load(kPenryn, {{"A", "200"}, {"B", "250"}, {"C", "300"}});
        load(kNorthwood, {{"A", "400"}, {"C", "440"}, {"B", "500"}});
    }

    Workspace workspace;
};

TEST_F(BlendedTest, WorkedExampleScalesSumsAndRanks) {
    loadWorkedExample();
    CalculateBlended(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blended), (Rows{{"A", "1000", "1000", "", "", "", "", "2000"},
                                                       {"B", "1250", "1250", "", "", "", "", "2500"},
                                                       {"C", "1500", "1100", "", "", "", "", "2600"}}));
    EXPECT_EQ(workspace.rankings.blended.colWidth(0), 160);
    for (int col = 1; col <= 7; ++col) {
        EXPECT_EQ(workspace.rankings.blended.colWidth(col), 70);
    }
    // None of A, B and C is an RTL function, so there is nothing to compare with and the text
    // stays empty.
    EXPECT_EQ(workspace.rankings.blendedSpeedUpOverRtl, "");
}

TEST_F(BlendedTest, MoveRanksTheLargerTotalFirst) {
    loadWorkedExample();
    // Only the exact spelling "Move" turns the order round; "move" ranks the smallest Total first,
    // just as "Fill" does.
    for (const char* challenge : {"Move", "move", "Fill"}) {
        SCOPED_TRACE(challenge);
        workspace.challenge.name = challenge;
        CalculateBlended(workspace, testing::kLocale);
        const bool move = workspace.challenge.name == "Move";
        EXPECT_EQ(workspace.rankings.blended.name(0), move ? "C" : "A");
        EXPECT_EQ(workspace.rankings.blended.name(2), move ? "A" : "C");
    }
}

TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
TEST_F(BlendedTest, EqualTotalsComeInDescendingNameOrder) {
    // Enough ties that an unstable sort would be seen to reorder them.
    Rows penryn;
    // Built back to front by inserting at the beginning, so F49 ends up first and F10 last. The
    // numbers start at 10 to give each name two digits, which makes text order agree with numeric
    // order.
    Rows expected;
    for (int i = 0; i < 40; ++i) {
        penryn.push_back({"F" + std::to_string(10 + i), "100"});
        expected.insert(expected.begin(), {"F" + std::to_string(10 + i), "1000", "", "", "", "", "", "1000"});
    }
    // Three times the reference of 100, so 3000: the largest Total and therefore the last row,
    // behind the 40 ties.
    penryn.push_back({"A", "300"});
    expected.push_back({"A", "3000", "", "", "", "", "", "3000"});
    load(kPenryn, penryn);
    CalculateBlended(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blended), expected);
}
TALLYFORGE_GCC_STRING_RESTRICT_END

TEST_F(BlendedTest, ScaledValuesRoundHalvesToEven) {
    // R is the first row and so the reference, although it ranks last. Rounding halves away from
    // zero would give 63 and 313 for P and S; only Q would still agree.
    load(kPenryn, {{"R", "16"}, {"P", "1"}, {"Q", "3"}, {"S", "5"}});
    CalculateBlended(workspace, testing::kLocale);
    // 1000 / 16 = 62.5: 62.5 rounds to 62, 187.5 to 188 and 312.5 to 312.
    EXPECT_EQ(Cells(workspace.rankings.blended), (Rows{{"P", "62", "", "", "", "", "", "62"},
                                                       {"Q", "188", "", "", "", "", "", "188"},
                                                       {"S", "312", "", "", "", "", "", "312"},
                                                       {"R", "1000", "", "", "", "", "", "1000"}}));
}

TEST_F(BlendedTest, NamesWithSse3AreLeftOutButTheFirstRowStaysTheReference) {
    // The first row sets the factor 1000 / 100 = 10 and is then dropped, so 200 becomes 2000 and
    // 50 becomes 500. With the first remaining row as reference these would be 1000 and 250. The
    // match is a case-sensitive substring: SSSE3 contains SSE3 and is left out, while sse3 stays.
    load(kPenryn, {{"Move_KRT_SSE3_1", "100"},
                   {"Move_KRT_IA32_1", "200"},
                   {"Move_KRT_SSSE3_1", "50"},
                   {"Move_KRT_sse3_1", "50"}});
    CalculateBlended(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blended),
              (Rows{{"Move_KRT_sse3_1", "500", "", "", "", "", "", "500"},
                    {"Move_KRT_IA32_1", "2000", "", "", "", "", "", "2000"}}));
}

TEST_F(BlendedTest, EachTargetReadsItsOwnLastColumn) {
    // Penryn has four columns here and Yonah two. Taking column 1 for both would meet "c" on
    // Penryn, which is no integer; the last column gives 200 and 400, scaled to 1000 and 2000.
    load(kPenryn, {{"A", "c", "7", "200"}, {"B", "", "9", "400"}});
    load(kYonah, {{"A", "100"}, {"B", "300"}});
    CalculateBlended(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blended), (Rows{{"A", "1000", "", "1000", "", "", "", "2000"},
                                                       {"B", "2000", "", "3000", "", "", "", "5000"}}));
}

// The k-th occurrence of a name on one target goes with its k-th occurrence on another,
// whatever the file order of each.
TEST_F(BlendedTest, RepeatedNamesAreMatchedOccurrenceByOccurrence) {
    struct Case {
        Rows penryn;
        Rows amd64X2;
        Rows blended;
    };
    // In the second case Penryn is multiplied by 10 and, with B as its first row, the other target
    // by 50. The first A gets 1000 + 2500 = 3500 and the second 2000 + 5000 = 7000. Using the
    // first occurrence twice would give the second A 2000 + 2500 = 4500.
    const Case cases[] = {
        {{{"A", "100"}, {"A", "200"}},
         {{"A", "50"}, {"A", "100"}},
         {{"A", "1000", "", "", "", "", "1000", "2000"}, {"A", "2000", "", "", "", "", "2000", "4000"}}},
        {{{"A", "100"}, {"B", "10"}, {"A", "200"}, {"C", "5"}},
         {{"B", "20"}, {"A", "50"}, {"C", "10"}, {"A", "100"}},
         {{"C", "50", "", "", "", "", "500", "550"},
          {"B", "100", "", "", "", "", "1000", "1100"},
          {"A", "1000", "", "", "", "", "2500", "3500"},
          {"A", "2000", "", "", "", "", "5000", "7000"}}},
    };
    for (const Case& c : cases) {
        load(kPenryn, c.penryn);
        load(kAmd64X2, c.amd64X2);
        CalculateBlended(workspace, testing::kLocale);
        EXPECT_EQ(Cells(workspace.rankings.blended), c.blended);
    }
}

// Enough functions that another target's names are looked up in several blocks, with a name
// repeated from the first row to the last of one target and listed in reverse on the other.
TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
TEST_F(BlendedTest, ManyFunctionsInAnotherFileOrderGoWithTheirOwnFigures) {
    constexpr int kFunctions = 70000;
    // The remainder makes name(0) and name(kFunctions - 1) both "F0"; the other names occur once
    // per target.
    const auto name = [](int i) { return "F" + std::to_string(i % (kFunctions - 1)); };
    Rows penryn;
    Rows amd64X2;
    for (int i = 0; i < kFunctions; ++i) {
        // The first row of both targets holds 1000, so the scaling factor is 1 and the blended
        // cells can be compared directly with the loaded figures.
        penryn.push_back({name(i), std::to_string(1000 + i)});
        amd64X2.push_back({name(kFunctions - 1 - i), std::to_string(1000 + i % 1000)});
    }
    load(kPenryn, penryn);
    load(kAmd64X2, amd64X2);
    CalculateBlended(workspace, testing::kLocale);
    const Table& blended = workspace.rankings.blended;
    // An assertion that stops the test, because the loop below reads kFunctions rows by index.
    ASSERT_EQ(blended.rowCount(), kFunctions);
    std::vector<int> seen(kFunctions - 1, 0);
    for (int row = 0; row < kFunctions; ++row) {
        // The ranking has reordered the rows, so the function's number is recovered from its name
        // to find where it stood in each file.
        const int f = std::stoi(std::string(blended.name(row).substr(1)));
        // F0 stands first and last on both targets; its first occurrences go together.
        const int k = seen[f]++;
        // F0's first occurrence has the Total 1000 + 1000 = 2000 and its second 70999 + 1999 =
        // 72998, so the ranking meets them in file order and k is 0, then 1. Its second Penryn row
        // is therefore 0 + 69999.
        const int penrynRow = f + k * (kFunctions - 1);
        // The reversed list holds name(kFunctions - 1 - i) in row i, so F5 is in row 69994 with
        // the figure 1000 + 994 = 1994. F0 needs its own case because it has two rows.
        const int amdRow = f == 0 ? (k == 0 ? 0 : kFunctions - 1) : kFunctions - 1 - f;
        ASSERT_EQ(blended.cell(1, row), std::to_string(1000 + penrynRow)) << row;
        ASSERT_EQ(blended.cell(6, row), std::to_string(1000 + amdRow % 1000)) << row;
    }
}
TALLYFORGE_GCC_STRING_RESTRICT_END

TEST_F(BlendedTest, AFunctionMissingFromALoadedTargetFails) {
    struct Case {
        const char* name;
        Rows penryn;
        Rows yonah;
        Rows phenom;
        const char* message;
        const char* where;  // the file that lacks the function
    };
    // A function on any loaded target must be on the others, so Penryn can lack a name that Yonah
    // has. With several missing, the greatest name is reported: B lacks a Yonah result in the
    // third case, yet C is named. Occurrences count too, so a second A on Penryn needs a second A
    // on Yonah. Phenom holding nothing but an SSE3 function still counts as loaded and so lacks A.
    const Case cases[] = {
        {"missing later",
         {{"A", "1"}, {"B", "1"}, {"C", "1"}},
         {{"A", "1"}, {"C", "1"}},
         {},
         "Function B has no result on Yonah",
         "Yonah.txt"},
        {"missing earlier",
         {{"A", "1"}, {"C", "1"}},
         {{"A", "1"}, {"B", "1"}, {"C", "1"}},
         {},
         "Function B has no result on Penryn",
         "Penryn.txt"},
        {"greatest name first",
         {{"A", "1"}, {"B", "1"}},
         {{"A", "1"}, {"C", "1"}},
         {},
         "Function C has no result on Penryn",
         "Penryn.txt"},
        {"first target in page order",
         {{"A", "1"}},
         {{"B", "1"}},
         {{"B", "1"}},
         "Function B has no result on Penryn",
         "Penryn.txt"},
        {"repeated name",
         {{"A", "1"}, {"B", "1"}, {"A", "1"}},
         {{"B", "1"}, {"A", "1"}},
         {},
         "Function A has no result on Yonah",
         "Yonah.txt"},
        {"last target empty of functions",
         {{"A", "1"}},
         {{"A", "1"}},
         {{"Move_X_SSE3", "1"}},
         "Function A has no result on Phenom",
         "Phenom.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kPenryn, c.penryn);
        load(kYonah, c.yonah);
        // An empty table counts as a target that is not loaded, even with its file name set.
        // Otherwise the first case would report C on Phenom and not B on Yonah.
        load(kPhenom, c.phenom);
        EXPECT_THROW_AT(CalculateBlended(workspace, testing::kLocale), c.message, c.where);
    }
}

TEST_F(BlendedTest, Sse3FunctionsNeedNotBeOnEveryTarget) {
    // The SSE3 row is removed before the targets are compared; its absence from Northwood would
    // otherwise fail like the cases above.
    load(kPenryn, {{"A", "10"}, {"Move_KRT_SSE3_1", "5"}});
    load(kNorthwood, {{"A", "20"}});
    CalculateBlended(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blended), (Rows{{"A", "1000", "1000", "", "", "", "", "2000"}}));
}

TEST_F(BlendedTest, WithoutTargetsTheTableIsOneEmptyRowAfterAReset) {
    // Text well outside the result's eight columns and single row, to see whether a calculation
    // clears cells it does not write.
    workspace.rankings.blended.setCell(9, 20, "old");
    CalculateBlended(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blended), (Rows{{"", "", "", "", "", "", "", "0"}}));
    EXPECT_EQ(workspace.rankings.blendedSpeedUpOverRtl, "");
    // Enlarging the table brings the old position back into range, which tells a cleared cell from
    // one merely cut off by smaller counts.
    workspace.rankings.blended.setColCount(10);
    workspace.rankings.blended.setRowCount(21);
    EXPECT_EQ(workspace.rankings.blended.cell(9, 20), "");
}

TEST_F(BlendedTest, WhenEveryFunctionIsLeftOutTheTableIsOneEmptyRow) {
    // Move_KRT_SSE3_2 is not on Yonah, but with both names left out no function remains to be
    // missing, and the result equals that of a run without targets.
    load(kPenryn, {{"Move_KRT_SSE3_1", "100"}, {"Move_KRT_SSE3_2", "200"}});
    load(kYonah, {{"Move_KRT_SSE3_1", "300"}});
    CalculateBlended(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blended), (Rows{{"", "", "", "", "", "", "", "0"}}));
}

TEST_F(BlendedTest, SpeedUpComparesTheBestTotalWithTheRtlTotal) {
    struct Case {
        const char* challenge;
        Rows penryn;
        char separator;
        const char* speedUp;
    };
    // In the first case the scaled totals are 1000, 1250 and 1500, so the speed-up is 1250 / 1000
    // = 1.25; taking Move_RTL_Pas would give 1.50. For Move the quotient is turned round, best
    // Total over RTL Total. When the RTL function is itself the best the result is 1.00, and
    // without one it is empty.
    const Case cases[] = {
        {"Fill",
         {{"Move_KRT_IA32_1", "200"}, {"Move_RTL_IA32", "250"}, {"Move_RTL_Pas", "300"}},
         '.',
         "1.25"},
        {"Fill", {{"Move_KRT_IA32_1", "200"}, {"Move_RTL_IA32", "250"}}, ',', "1,25"},
        {"Fill", {{"Move_RTL_IA32", "200"}, {"Move_KRT_IA32_1", "250"}}, '.', "1.00"},
        {"Move", {{"Move_RTL_IA32", "400"}, {"Move_KRT_IA32_1", "500"}}, '.', "1.25"},
        {"Fill", {{"Move_KRT_IA32_1", "200"}, {"Move_MVN_IA32_1", "250"}}, '.', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedUp);
        workspace.challenge.name = c.challenge;
        load(kPenryn, c.penryn);
        // Set afresh for each case so that the last one, which has no RTL function, proves the old
        // text is cleared.
        workspace.rankings.blendedSpeedUpOverRtl = "old";
        CalculateBlended(workspace, FixedTextLocale(c.separator));
        EXPECT_EQ(workspace.rankings.blendedSpeedUpOverRtl, c.speedUp);
    }
}

TEST_F(BlendedTest, FailuresKeepWhatWasWritten) {
    struct Case {
        const char* name;
        Rows penryn;
        Rows northwood;
        const char* message;
        Rows written;
    };
    // The rows start in descending name order, and one target's column is finished before the next
    // begins; Totals follow and ranking comes last. That is why a bad Northwood value leaves
    // Penryn's column complete and B above A. 2147484 * 1000 = 2147484000 already exceeds 32 bits
    // when scaled, whereas 2000000000 fits on each target and only the sum of two does not, after
    // B's Total has been written.
    const Case cases[] = {
        {"first target's reference no integer",
         {{"A", "1x"}, {"B", "20"}},
         {{"A", "10"}, {"B", "20"}},
         "'1x' is not a valid integer value",
         {{"", "", "", "", "", "", "", ""}}},
        {"reference no integer",
         {{"A", "10"}, {"B", "20"}},
         {{"A", "1x"}, {"B", "20"}},
         "'1x' is not a valid integer value",
         {{"B", "2000", "", "", "", "", "", ""}, {"A", "1000", "", "", "", "", "", ""}}},
        {"value no integer",
         {{"A", "10"}, {"B", "20"}},
         {{"A", "10"}, {"B", ""}},
         "'' is not a valid integer value",
         {{"B", "2000", "", "", "", "", "", ""}, {"A", "1000", "", "", "", "", "", ""}}},
        {"reference zero",
         {{"A", "10"}, {"B", "20"}},
         {{"A", "0"}, {"B", "20"}},
         "Floating point division by zero",
         {{"B", "2000", "", "", "", "", "", ""}, {"A", "1000", "", "", "", "", "", ""}}},
        {"scaled value beyond 32 bits",
         {{"A", "10"}, {"B", "20"}},
         {{"A", "1"}, {"B", "2147484"}},
         "Range check error",
         {{"B", "2000", "", "", "", "", "", ""}, {"A", "1000", "", "", "", "", "", ""}}},
        {"Total beyond 32 bits",
         {{"B", "1"}, {"A", "2000000"}},
         {{"B", "1"}, {"A", "2000000"}},
         "Integer overflow",
         {{"B", "1000", "1000", "", "", "", "", "2000"},
          {"A", "2000000000", "2000000000", "", "", "", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kPenryn, c.penryn);
        load(kNorthwood, c.northwood);
        EXPECT_THROW_MSG(CalculateBlended(workspace, testing::kLocale), c.message);
        EXPECT_EQ(Cells(workspace.rankings.blended), c.written);
    }
}

TEST_F(BlendedTest, FailuresNameTheTableAndTheFunctionOfTheirRow) {
    struct Case {
        const char* name;
        Rows northwood;
        const char* where;
    };
    // A bad figure is located in the table of its own target, a failed sum in the Blended table,
    // since no single target caused it.
    const Case cases[] = {
        {"a figure that is no number", {{"B", "1"}, {"A", "1x"}}, "table Northwood, function A"},
        {"a Total beyond 32 bits", {{"B", "1"}, {"A", "2000000"}}, "table Blended, function A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With B as reference, A scales to 2000000000, which still fits, so Penryn alone never
        // fails and the Northwood rows decide which error occurs.
        load(kPenryn, {{"B", "1"}, {"A", "2000000"}});
        load(kNorthwood, c.northwood);
        try {
            CalculateBlended(workspace, testing::kLocale);
            // Without this a calculation that throws nothing would skip the catch block and the
            // case would pass unchecked.
            ADD_FAILURE() << "no failure";
        } catch (const Error& error) {
            EXPECT_EQ(error.where(), c.where);
        }
    }
}

}  // namespace
}  // namespace tallyforge
