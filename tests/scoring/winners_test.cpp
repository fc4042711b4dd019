// SPDX-License-Identifier: MIT
#include "scoring/winners.h"

#include <gtest/gtest.h>

#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::MakeTable;
using testing::Rows;

// Holds the workspace that the tests and the derived fixture fill. Settings changed on it last
// until the end of the test, so one test can compare results with and without the RTL exclusion.
class WinnersTest : public ::testing::Test {
protected:
    std::string targetWinner(const Rows& target, const Rows& sizes) {
        // The sizes have to be stored before the lookup is built from them, and each call replaces
        // those of the call before.
        workspace.functionSizes = MakeTable(sizes);
        const ExcludeRtl excludeRtl =
            workspace.settings.excludeRtlFunction ? ExcludeRtl::Yes : ExcludeRtl::No;
        return GetTargetWinner(MakeTable(target), SizeLookup(workspace.functionSizes), excludeRtl);
    }

    Workspace workspace;
};

TEST_F(WinnersTest, SmallestFunctionOfTheTieBandWins) {
    struct Case {
        const char* name;
        Rows target;
        Rows sizes;  // only the rows of the band: a lookup beyond it fails
        const char* winner;
    };
    // The band is measured from the top row, as the difference relative to the mean of both
    // scores. 1000 and 1005 differ by 5 / 1002.5, about 0.5%, while 1011 is about 1.09% from 1000
    // and falls outside, though it is only 0.6% from 1005. 199 and 201 differ by 2 / 200, exactly
    // 1%; measured against 199 alone that would be over the limit. A single row is returned before
    // its score is parsed, its size looked up or its suffix removed.
    const Case cases[] = {
        {"band of two rows",
         {{"A", "1000"}, {"B", "1005"}, {"C", "1011"}, {"D", "1100"}},
         {{"A", "300"}, {"B", "250"}},
         "B"},
        {"exactly one percent is inside",
         {{"A", "199"}, {"B", "201"}, {"C", "300"}},
         {{"A", "200"}, {"B", "100"}},
         "B"},
        {"larger scores better work alike",
         {{"A", "1000"}, {"B", "995"}, {"C", "980"}},
         {{"A", "300"}, {"B", "250"}},
         "B"},
        {"equal sizes keep the upper row",
         {{"A", "1000"}, {"B", "1001"}, {"C", "1200"}},
         {{"A", "100"}, {"B", "100"}},
         "A"},
        {"the last column holds the score",
         {{"A", "c", "5", "1000"}, {"B", "", "1", "1004"}, {"C", "", "1", "2000"}},
         {{"A", "100"}, {"B", "50"}},
         "B"},
        {"variant suffix removed after the lookup",
         {{"Move_KRT_IA32_1", "1000"}, {"Move_KRT_SSE2_3_a", "1001"}, {"C", "1200"}},
         {{"Move_KRT_IA32_1", "100"}, {"Move_KRT_SSE2_3", "1"}, {"Move_KRT_SSE2_3_a", "50"}},
         "Move_KRT_SSE2_3"},
        {"band ends at the last row", {{"A", "1000"}, {"B", "1001"}}, {{"A", "300"}, {"B", "200"}}, "B"},
        {"one row is taken as it stands", {{"Move_RTL_IA32_a", "x"}}, {}, "Move_RTL_IA32_a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(targetWinner(c.target, c.sizes), c.winner);
    }
}

TEST_F(WinnersTest, ExcludedRtlFunctionsTakeNoPartInTheBand) {
    const Rows target = {
        {"Move_RTL_IA32", "500"}, {"A", "1000"}, {"Move_RTL_Pas", "1001"}, {"B", "1005"}, {"C", "1100"},
        {"Move_RTL_MMX", "1100"}};
    const Rows sizes = {{"Move_RTL_IA32", "10"}, {"A", "300"}, {"B", "250"}};
    // Without the exclusion the 500 on top is far from 1000, so the band is that one row and its
    // size is the only one needed.
    EXPECT_EQ(targetWinner(target, sizes), "Move_RTL_IA32");

    workspace.settings.excludeRtlFunction = true;
    // The band now starts at A and steps over Move_RTL_Pas, which has no size and would make the
    // lookup fail. B at 1005 is within 1% and smaller, 250 against 300, and C at 1100 ends the
    // band.
    EXPECT_EQ(targetWinner(target, sizes), "B");
    // The score "x" of an excluded row is not parsed, and the band may run to the end of the
    // table.
    EXPECT_EQ(targetWinner({{"A", "1000"}, {"B", "1001"}, {"Move_RTL_IA32", "x"}}, {{"A", "2"}, {"B", "1"}}),
              "B");
    // With several rows that are all excluded there is no winner, but a lone row is returned
    // before the exclusion is applied.
    EXPECT_EQ(targetWinner({{"Move_RTL_IA32", "1000"}, {"Move_RTL_Pas", "1001"}}, {}), "");
    EXPECT_EQ(targetWinner({{"Move_RTL_IA32", "x"}}, {}), "Move_RTL_IA32");
}

TEST_F(WinnersTest, TargetWinnerFailures) {
    struct Case {
        const char* name;
        Rows target;
        Rows sizes;
        const char* message;
    };
    // Scores are compared before the next row's size is looked up: the arithmetic cases give B no
    // size, yet they expect the arithmetic message and not "Function size not found: B". In the
    // difference case 60000000 still fits in 32 bits and the scores add up to 0, so the expected
    // overflow has to arise before the division. Scores 1 and -1 divide 2 by 0, while two zeros
    // divide 0 by 0, which is reported differently.
    const Case cases[] = {
        {"top score no integer",
         {{"A", "fast"}, {"B", "1"}},
         {{"A", "1"}},
         "'fast' is not a valid integer value"},
        {"next score no integer",
         {{"A", "1000"}, {"B", ""}},
         {{"A", "1"}},
         "'' is not a valid integer value"},
        {"size not found", {{"A", "1000"}, {"B", "1001"}}, {{"A", "1"}}, "Function size not found: B"},
        {"empty name in the band", {{"A", "1000"}, {"", "1001"}}, {{"A", "1"}}, "Function name is '"},
        {"sum beyond 32 bits", {{"A", "2147483647"}, {"B", "2147483647"}}, {{"A", "1"}}, "Integer overflow"},
        {"difference beyond 32 bits",
         {{"A", "30000000"}, {"B", "-30000000"}},
         {{"A", "1"}},
         "Integer overflow"},
        {"scores adding up to 0", {{"A", "1"}, {"B", "-1"}}, {{"A", "1"}}, "Floating point division by zero"},
        {"two scores of 0", {{"A", "0"}, {"B", "0"}}, {{"A", "1"}}, "Invalid floating point operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(targetWinner(c.target, c.sizes), c.message);
    }
}

// Adds input for a full GetWinners run: a score table for each target, the function sizes and both
// blended rankings.
class GetWinnersTest : public WinnersTest {
protected:
    void SetUp() override {
        // 1005 is within 1% of 1000 and its function is smaller, 200 against 300, so
        // Move_MVN_IA32_1_b wins and is reported without "_b". C lies outside the band and
        // therefore needs no size.
        const Rows target = {{"Move_KRT_SSE2_1", "1000"}, {"Move_MVN_IA32_1_b", "1005"}, {"C", "2000"}};
        for (int t = 0; t < kTargetCount; ++t) {
            workspace.targets[t].table = MakeTable(target);
        }
        // Phenom gets its own winner, since 900 and 1000 are over 10% apart, which shows that each
        // row reads its own target.
        workspace.targets[kPhenom].table = MakeTable({{"Move_BZS_MMX_1", "900"}, {"D", "1000"}});
        workspace.functionSizes =
            MakeTable({{"Move_KRT_SSE2_1", "300"}, {"Move_MVN_IA32_1_b", "200"}, {"Move_BZS_MMX_1", "100"}});
        // The order of the rows matters: an instruction set category takes the topmost function
        // that fits it.
        workspace.rankings.blended = MakeTable({{"Move_SSSE3_KRT_1"},
                                                {"Move_KRT_SSE2_1"},
                                                {"Move_MVN_IA32ext_1_a"},
                                                {"Move_RTL_IA32"},
                                                {"Move_MVN_IA32_1_b"},
                                                {"Move_RTL_Pas"},
                                                {"Move_BZS_PAS_1"}});
        workspace.rankings.blendedSizePenalty = MakeTable({{"Move_MVN_IA32ext_1_a"},
                                                           {"Move_BZS_PAS_1"},
                                                           {"Move_RTL_IA32"},
                                                           {"Move_MVN_IA32_1_b"},
                                                           {"Move_KRT_SSE2_1"}});
    }
};

TEST_F(GetWinnersTest, WritesTheSixteenCategories) {
    // The inputs are marked but Result::Winners is not, so the command enabled at the end depends
    // on GetWinners recording its own result.
    for (Result input : {Result::Tables, Result::Blended, Result::BlendedSizePenalty}) {
        MarkComputed(workspace, input);
    }
    GetWinners(workspace);
    // The size penalty rows read the blendedSizePenalty ranking and the others read blended. A
    // category also accepts functions of simpler instruction sets: SSE3 goes to Move_KRT_SSE2_1,
    // and IA32 Size Penalty to the Pascal function Move_BZS_PAS_1. An IA32ext name does not count
    // as IA32 but does count as MMX, so it is passed over for IA32 and wins MMX.
    EXPECT_EQ(Cells(workspace.rankings.winners), (Rows{{"Penryn", "Move_MVN_IA32_1"},
                                                       {"Northwood", "Move_MVN_IA32_1"},
                                                       {"Yonah", "Move_MVN_IA32_1"},
                                                       {"Conroe", "Move_MVN_IA32_1"},
                                                       {"Phenom", "Move_BZS_MMX_1"},
                                                       {"AMD 64 X2", "Move_MVN_IA32_1"},
                                                       {"IA32 Size Penalty", "Move_BZS_PAS_1"},
                                                       {"IA32", "Move_RTL_IA32"},
                                                       {"MMX Size Penalty", "Move_MVN_IA32ext_1"},
                                                       {"MMX", "Move_MVN_IA32ext_1"},
                                                       {"SSE", "Move_MVN_IA32ext_1"},
                                                       {"SSE2", "Move_KRT_SSE2_1"},
                                                       {"SSE3", "Move_KRT_SSE2_1"},
                                                       {"SSSE3", "Move_SSSE3_KRT_1"},
                                                       {"Pascal Size Penalty", "Move_BZS_PAS_1"},
                                                       {"Pascal", "Move_RTL_Pas"}}));
    EXPECT_EQ(workspace.rankings.winners.colWidth(0), 125);
    EXPECT_EQ(workspace.rankings.winners.colWidth(1), 150);
    EXPECT_TRUE(EnabledCommands(workspace).givePoints);
}

TEST_F(GetWinnersTest, ExcludedRtlFunctionsWinNoInstructionSetCategory) {
    workspace.settings.excludeRtlFunction = true;
    workspace.rankings.blended = MakeTable({{"Move_RTL_IA32"}, {"Move_KRT_MMX_1"}, {"Move_RTL_Pas"}});
    workspace.rankings.blendedSizePenalty = workspace.rankings.blended;
    GetWinners(workspace);
    // Rows 6 and 7 are the IA32 categories and rows 14 and 15 the Pascal ones. Once the RTL names
    // are dropped only an MMX function is left, which fits neither, so the cells stay blank.
    for (int row : {6, 7, 14, 15}) {
        EXPECT_EQ(workspace.rankings.winners.cell(1, row), "") << row;
    }
    EXPECT_EQ(workspace.rankings.winners.cell(1, 8), "Move_KRT_MMX_1");
    EXPECT_EQ(workspace.rankings.winners.cell(1, 9), "Move_KRT_MMX_1");
}

TEST_F(GetWinnersTest, EmptyTablesGiveEmptyWinners) {
    // Discards what SetUp filled in. The 16 rows, six targets and ten instruction set categories,
    // are still written.
    workspace = Workspace();
    GetWinners(workspace);
    EXPECT_EQ(workspace.rankings.winners.rowCount(), 16);
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(workspace.rankings.winners.cell(1, row), "") << row;
    }
}

TEST_F(GetWinnersTest, FailureStopsAtItsCategory) {
    // Winners is marked as well, as if an earlier run had succeeded, so the later check shows that
    // a failing run withdraws that result.
    for (Result input : {Result::Tables, Result::Blended, Result::BlendedSizePenalty, Result::Winners}) {
        MarkComputed(workspace, input);
    }
    workspace.rankings.winners.setCell(1, 10, "earlier");
    // This is the second row's score: the top score of 1000 still parses and the failure comes
    // while the band is being formed.
    workspace.targets[kYonah].table.setCell(1, 1, "slow");
    EXPECT_THROW_MSG(GetWinners(workspace), "'slow' is not a valid integer value");
    // The table grows one category at a time and the name goes in before its winner is worked out,
    // which leaves Yonah with a blank cell as the last row.
    EXPECT_EQ(Cells(workspace.rankings.winners),
              (Rows{{"Penryn", "Move_MVN_IA32_1"}, {"Northwood", "Move_MVN_IA32_1"}, {"Yonah", ""}}));
    EXPECT_FALSE(EnabledCommands(workspace).givePoints);
    // Lowering the row count only hides the cells beyond it, so raising it again brings back the
    // text set before the run.
    workspace.rankings.winners.setRowCount(16);
    EXPECT_EQ(workspace.rankings.winners.cell(1, 10), "earlier");
}

}  // namespace
}  // namespace tallyforge
