// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/points.h"
#include "scoring/winners.h"
#include "support/tables.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::MakeTable;
using testing::Rows;

// A challenge loaded on Penryn and Conroe, run through the four scoring commands in the
// order of the chains.
TEST(ScoringChainTest, EachResultEnablesTheNextCommand) {
    // The times are chosen so that the two rankings disagree. MVN is fastest with 101 + 100 = 201
    // against 210 for KRT, but its size of 300 against 100 costs it the lead once size is
    // penalised.
    Workspace workspace;
    workspace.challenge.name = "Fill";
    workspace.targets[kPenryn].table = MakeTable({{"Move_KRT_SSE2_1", "100"},
                                                  {"Move_MVN_IA32_1", "101"},
                                                  {"Move_RTL_IA32", "150"},
                                                  {"Move_BZS_Pas_1", "200"}});
    workspace.targets[kConroe].table = MakeTable({{"Move_MVN_IA32_1", "100"},
                                                  {"Move_KRT_SSE2_1", "110"},
                                                  {"Move_BZS_Pas_1", "180"},
                                                  {"Move_RTL_IA32", "200"}});
    workspace.functionSizes = MakeTable({{"Move_BZS_Pas_1", "80"},
                                         {"Move_KRT_SSE2_1", "100"},
                                         {"Move_MVN_IA32_1", "300"},
                                         {"Move_RTL_IA32", "50"}});
    workspace.rankings.penaltyForSize = "1";
    MarkComputed(workspace, Result::Tables);

    CalculateBlended(workspace, testing::kLocale);
    EXPECT_EQ(workspace.rankings.blended.cell(0, 0), "Move_MVN_IA32_1");
    // RTL takes 150 + 200 = 350, and 350 / 201 = 1.74.
    EXPECT_EQ(workspace.rankings.blendedSpeedUpOverRtl, "1.74");
    // The winners need both rankings, so the blended one alone does not enable the command.
    EXPECT_FALSE(EnabledCommands(workspace).getWinners);

    CalculateBlendedSizePenalty(workspace, testing::kLocale);
    EXPECT_EQ(workspace.rankings.blendedSizePenalty.cell(0, 0), "Move_KRT_SSE2_1");
    // The speed-up is taken from the plain times of the new leader, without the size penalty: 350
    // / 210 = 1.67.
    EXPECT_EQ(workspace.rankings.blendedSizePenaltySpeedUpOverRtl, "1.67");
    EXPECT_TRUE(EnabledCommands(workspace).getWinners);
    EXPECT_FALSE(EnabledCommands(workspace).givePoints);

    GetWinners(workspace);
    // Column 1 holds the winner's name and the row is the target's index. KRT leads on Penryn with
    // 100 against 101, MVN on Conroe with 100 against 110.
    EXPECT_EQ(workspace.rankings.winners.cell(1, kPenryn), "Move_KRT_SSE2_1");
    EXPECT_EQ(workspace.rankings.winners.cell(1, kConroe), "Move_MVN_IA32_1");
    EXPECT_TRUE(EnabledCommands(workspace).givePoints);
    EXPECT_FALSE(EnabledCommands(workspace).createSpreadsheets);

    GivePoints(workspace, {{"KRT", "One"}, {"MVN", "Two"}, {"BZS", "Three"}});
    // Each win adds 10 to the targets value: 14 + 9 x 10 = 104, 16 + 2 x 10 = 36 and 9 + 1 x 10 =
    // 19.
    EXPECT_EQ(Cells(workspace.rankings.points),
              (Rows{{"Two", "14", "9", "104"}, {"Three", "16", "2", "36"}, {"One", "9", "1", "19"}}));
    EXPECT_TRUE(EnabledCommands(workspace).createSpreadsheets);
}

}  // namespace
}  // namespace tallyforge
