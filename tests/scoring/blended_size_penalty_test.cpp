// SPDX-License-Identifier: MIT
#include "scoring/blended_size_penalty.h"

#include <gtest/gtest.h>

#include "support/tables.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::MakeTable;
using testing::Rows;

// Blended rows with the Penryn value and the Total; the other targets left empty.
Table Blended(const std::vector<std::pair<std::string, std::string>>& namesAndTotals) {
    Rows rows;
    for (const auto& [name, total] : namesAndTotals) {
        // The one figure goes into column 1 and again into column 7, the Total, so a row looks
        // like a ranking with a single target loaded. The calculation adds the size in column 8
        // and the penalised total in column 9.
        rows.push_back({name, total, "", "", "", "", "", total});
    }
    return MakeTable(rows);
}

class BlendedSizePenaltyTest : public ::testing::Test {
protected:
    // The tests fill rankings.blended by hand and do not run CalculateBlended, so the results that
    // come before the size penalty are marked as computed here. The getWinners checks start from
    // this state.
    BlendedSizePenaltyTest() {
        MarkComputed(workspace, Result::Tables);
        MarkComputed(workspace, Result::Blended);
    }

    // The example: with penalty 2 the slower, smaller function ranks first.
    void setUpExample() {
        // With penalty 2 the penalised totals are 2000 + 300 * 2 = 2600, 2100 + 200 * 2 = 2500 and
        // 2520 + 0 * 2 = 2520, so the order KRT, MVN, RTL by Total becomes MVN, RTL, KRT.
        workspace.rankings.blended =
            Blended({{"Move_KRT_IA32_1", "2000"}, {"Move_MVN_IA32_1", "2100"}, {"Move_RTL_IA32", "2520"}});
        workspace.functionSizes =
            MakeTable({{"Move_KRT_IA32_1", "300"}, {"Move_MVN_IA32_1", "200"}, {"Move_RTL_IA32", "0"}});
        // The penalty is held as text and converted during the calculation, so a value such as
        // "2.5" can be stored and fails only there.
        workspace.rankings.penaltyForSize = "2";
    }

    // The names of the ranked rows and their penalised totals.
    Rows ranking() const {
        Rows rows;
        for (int row = 0; row < workspace.rankings.blendedSizePenalty.rowCount(); ++row) {
            const Table& table = workspace.rankings.blendedSizePenalty;
            rows.push_back({std::string(table.cell(0, row)), std::string(table.cell(9, row))});
        }
        return rows;
    }

    Workspace workspace;
};

TEST_F(BlendedSizePenaltyTest, ExampleRanksByTotalPlusSizeTimesPenalty) {
    setUpExample();
    CalculateBlendedSizePenalty(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blendedSizePenalty),
              (Rows{{"Move_MVN_IA32_1", "2100", "", "", "", "", "", "2100", "200", "2500"},
                    {"Move_RTL_IA32", "2520", "", "", "", "", "", "2520", "0", "2520"},
                    {"Move_KRT_IA32_1", "2000", "", "", "", "", "", "2000", "300", "2600"}}));
    // From the unpenalised Totals: 2520 / 2100, lower than 2520 / 2000 without the penalty.
    EXPECT_EQ(workspace.rankings.blendedSizePenaltySpeedUpOverRtl, "1.20");
    EXPECT_EQ(workspace.rankings.blendedSizePenalty.colWidth(0), 160);
    for (int col = 1; col <= 9; ++col) {
        EXPECT_EQ(workspace.rankings.blendedSizePenalty.colWidth(col), 50);
    }
    // The command is enabled after a run that finishes; FailuresKeepWhatWasWritten expects the
    // same flag to be false after a throw.
    EXPECT_TRUE(EnabledCommands(workspace).getWinners);
}

TEST_F(BlendedSizePenaltyTest, PenaltyDirectionAndTies) {
    struct Case {
        const char* name;
        const char* challenge;
        const char* penalty;
        Rows ranking;
        const char* speedUp;
    };
    // Penalty -3 gives 2000 - 900 = 1100, 2100 - 300 = 1800 and 2000 - 30 = 1970. For Move the
    // product is subtracted: 2000 - 20 = 1980, 2100 - 200 = 1900 and 2000 - 600 = 1400. The
    // speed-up uses the Total of the row ranked first, not its penalised total: 2100 / 2000 =
    // 1.05, and for Move the other way up, 2000 / 2100 = 0.95.
    const Case cases[] = {
        {"penalty 0 keeps the Totals, ties in ascending name order",
         "Fill",
         "0",
         {{"Move_KRT_IA32_1", "2000"}, {"Move_KRT_IA32_2", "2000"}, {"Move_RTL_IA32", "2100"}},
         "1.05"},
        {"a negative penalty favours larger functions",
         "Fill",
         "-3",
         {{"Move_KRT_IA32_2", "1100"}, {"Move_RTL_IA32", "1800"}, {"Move_KRT_IA32_1", "1970"}},
         "1.05"},
        {"Move subtracts and ranks the largest first",
         "Move",
         "2",
         {{"Move_KRT_IA32_1", "1980"}, {"Move_RTL_IA32", "1900"}, {"Move_KRT_IA32_2", "1400"}},
         "0.95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tied functions go in with Move_KRT_IA32_2 before Move_KRT_IA32_1, so a ranking that
        // merely kept the input order of ties would fail the penalty 0 case.
        workspace.rankings.blended =
            Blended({{"Move_RTL_IA32", "2100"}, {"Move_KRT_IA32_2", "2000"}, {"Move_KRT_IA32_1", "2000"}});
        workspace.functionSizes =
            MakeTable({{"Move_KRT_IA32_1", "10"}, {"Move_KRT_IA32_2", "300"}, {"Move_RTL_IA32", "100"}});
        workspace.challenge.name = c.challenge;
        workspace.rankings.penaltyForSize = c.penalty;
        CalculateBlendedSizePenalty(workspace, testing::kLocale);
        EXPECT_EQ(ranking(), c.ranking);
        EXPECT_EQ(workspace.rankings.blendedSizePenaltySpeedUpOverRtl, c.speedUp);
    }
}

TEST_F(BlendedSizePenaltyTest, SizesAreFoundByNameAndKeptAsWritten) {
    // Move_KRT_IA32_1 is a prefix of the first name and has its own size, 999; the whole name must
    // match to get 40. Neither function is the RTL one, and the run still succeeds.
    workspace.rankings.blended = Blended({{"Move_KRT_IA32_1_a", "1000"}, {"Move_BZS_MMX_1", "1500"}});
    // Move_BZS_MMX_1 is listed twice and its first entry counts: 1500 + 150 = 1650, where the
    // later 5 would give 1505. The leading zero of "0150" stays in the size column although the
    // sum uses its integer value.
    workspace.functionSizes = MakeTable({{"Move_AAA_SSE3_1", "7"},
                                         {"Move_BZS_MMX_1", "0150"},
                                         {"Move_KRT_IA32_1", "999"},
                                         {"Move_KRT_IA32_1_a", "40"},
                                         {"Move_BZS_MMX_1", "5"}});
    workspace.rankings.penaltyForSize = "1";
    CalculateBlendedSizePenalty(workspace, testing::kLocale);
    EXPECT_EQ(Cells(workspace.rankings.blendedSizePenalty),
              (Rows{{"Move_KRT_IA32_1_a", "1000", "", "", "", "", "", "1000", "40", "1040"},
                    {"Move_BZS_MMX_1", "1500", "", "", "", "", "", "1500", "0150", "1650"}}));
}

// Every row's size comes first, then the penalised totals row by row: a missing size fails
// before any penalised total is written, also after a size that is no integer.
TEST_F(BlendedSizePenaltyTest, FailuresKeepWhatWasWritten) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> blended;
        Rows sizes;
        const char* message;
        Rows written;  // name, Total, size and penalised total of each row
    };
    // The rows come out as A, B, C even when given as B, A, C, and the sizes are filled in that
    // order up to the failing row. In the second case "1x" is copied without complaint because
    // sizes are converted only in the later pass. The overflow cases split the two steps:
    // 1073741824 * 2 = 2147483648 is one above the 32-bit maximum, while 1000 * 2 fits and only
    // 2147483000 + 2000 goes beyond it.
    const Case cases[] = {
        {"size not found",
         {{"B", "20"}, {"A", "10"}, {"C", "30"}},
         {{"A", "1"}, {"C", "3"}},
         "Function size not found: B",
         {{"A", "10", "1", ""}, {"B", "20", "", ""}, {"C", "30", "", ""}}},
        {"a size that is no integer before a missing one",
         {{"A", "10"}, {"B", "20"}, {"C", "30"}},
         {{"A", "1x"}, {"C", "3"}},
         "Function size not found: B",
         {{"A", "10", "1x", ""}, {"B", "20", "", ""}, {"C", "30", "", ""}}},
        {"size no integer",
         {{"A", "10"}, {"B", "20"}},
         {{"A", "1"}, {"B", "2kB"}},
         "'2kB' is not a valid integer value",
         {{"A", "10", "1", "12"}, {"B", "20", "2kB", ""}}},
        {"no function name", {{"", "0"}}, {{"A", "1"}}, "Function name is '", {{"", "0", "", ""}}},
        {"size times penalty beyond 32 bits",
         {{"A", "10"}, {"B", "20"}},
         {{"A", "1"}, {"B", "1073741824"}},
         "Integer overflow",
         {{"A", "10", "1", "12"}, {"B", "20", "1073741824", ""}}},
        {"penalised total beyond 32 bits",
         {{"A", "10"}, {"B", "2147483000"}},
         {{"A", "1"}, {"B", "1000"}},
         "Integer overflow",
         {{"A", "10", "1", "12"}, {"B", "2147483000", "1000", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.rankings.blended = Blended(c.blended);
        workspace.functionSizes = MakeTable(c.sizes);
        workspace.rankings.penaltyForSize = "2";
        // Marked as if an earlier run had succeeded, so the false getWinners below shows that a
        // failed run withdraws that result and does not just leave it unset.
        MarkComputed(workspace, Result::BlendedSizePenalty);
        EXPECT_THROW_MSG(CalculateBlendedSizePenalty(workspace, testing::kLocale), c.message);
        Rows written;
        for (const auto& row : Cells(workspace.rankings.blendedSizePenalty)) {
            // Reading row[9] relies on the table having its ten columns even when the calculation
            // stopped at the first size.
            written.push_back({row[0], row[7], row[8], row[9]});
        }
        EXPECT_EQ(written, c.written);
        EXPECT_FALSE(EnabledCommands(workspace).getWinners);
    }
}

// The ranking is written when the speed-up over the RTL function fails: the speed-up of an
// earlier ranking does not stay beside it.
TEST_F(BlendedSizePenaltyTest, AFailedSpeedUpLeavesNoEarlierOne) {
    setUpExample();
    // The best Total is 0, so the speed-up 2520 / 0 cannot be formed. This replaces the example's
    // rows; only its penalty of 2 is still used.
    workspace.rankings.blended = Blended({{"Move_KRT_IA32_1", "0"}, {"Move_RTL_IA32", "2520"}});
    workspace.functionSizes = MakeTable({{"Move_KRT_IA32_1", "0"}, {"Move_RTL_IA32", "0"}});
    // A leftover value from a previous run; without it an empty result would not show that the
    // calculation clears the field before dividing.
    workspace.rankings.blendedSizePenaltySpeedUpOverRtl = "1.25";
    EXPECT_THROW_MSG(CalculateBlendedSizePenalty(workspace, testing::kLocale),
                     "Floating point division by zero");
    EXPECT_EQ(ranking(), (Rows{{"Move_KRT_IA32_1", "0"}, {"Move_RTL_IA32", "2520"}}));
    EXPECT_EQ(workspace.rankings.blendedSizePenaltySpeedUpOverRtl, "");
}

TEST_F(BlendedSizePenaltyTest, PenaltyThatIsNoIntegerChangesNothing) {
    setUpExample();
    // Contents that no calculation would produce: finding them unchanged shows that the penalty is
    // converted before the result table is reset. A size that is no integer, by contrast, fails
    // with the new rows already in place.
    workspace.rankings.blendedSizePenalty = MakeTable({{"earlier", "run"}});
    workspace.rankings.penaltyForSize = "2.5";
    EXPECT_THROW_MSG(CalculateBlendedSizePenalty(workspace, testing::kLocale),
                     "'2.5' is not a valid integer value");
    EXPECT_EQ(Cells(workspace.rankings.blendedSizePenalty), (Rows{{"earlier", "run"}}));
}

// The blended table then names no function, and the sizes come first.
TEST_F(BlendedSizePenaltyTest, BeforeTheBlendedRankingTheEmptyNameFails) {
    setUpExample();
    // The sizes and the penalty from the example stay valid, so the failure can come only from the
    // empty name in the first row of this blank table.
    workspace.rankings.blended = Table(5, 5);
    EXPECT_THROW_MSG(CalculateBlendedSizePenalty(workspace, testing::kLocale), "Function name is '");
}

}  // namespace
}  // namespace tallyforge
