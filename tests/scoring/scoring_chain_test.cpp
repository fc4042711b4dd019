#include <gtest/gtest.h>

#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/points.h"
#include "scoring/winners.h"
#include "scoring_tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::MakeTable;
using testing::Rows;
using testing::VisibleRows;

// A challenge loaded on Penryn and Conroe, run through the four scoring commands in the
// order of the chains.
TEST(ScoringChainTest, EachResultEnablesTheNextCommand) {
    testing::TempFolder folder;
    Workspace workspace;
    workspace.challengeName = "Fill";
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
    workspace.penaltyForSize = "1";
    workspace.authorsFileName = folder.write(
        "Authors.Ini",
        "[Authors]\nInitials1=KRT\nName1=One\nInitials2=MVN\nName2=Two\nInitials3=BZS\nName3=Three\n");

    CalculateBlended(workspace);
    EXPECT_EQ(workspace.blended.cell(0, 0), "Move_MVN_IA32_1");
    EXPECT_EQ(workspace.blendedSpeedUpOverRtl, "1.74");
    EXPECT_FALSE(workspace.enabled.getWinners);

    CalculateBlendedSizePenalty(workspace);
    EXPECT_EQ(workspace.blendedSizePenalty.cell(0, 0), "Move_KRT_SSE2_1");
    EXPECT_EQ(workspace.blendedSizePenaltySpeedUpOverRtl, "1.67");
    EXPECT_TRUE(workspace.enabled.getWinners);
    EXPECT_FALSE(workspace.enabled.givePoints);

    GetWinners(workspace);
    EXPECT_EQ(workspace.winners.cell(1, kPenryn), "Move_KRT_SSE2_1");
    EXPECT_EQ(workspace.winners.cell(1, kConroe), "Move_MVN_IA32_1");
    EXPECT_TRUE(workspace.enabled.givePoints);
    EXPECT_FALSE(workspace.enabled.createSpreadsheets);

    GivePoints(workspace);
    EXPECT_EQ(VisibleRows(workspace.points),
              (Rows{{"Two", "14", "9", "104"}, {"Three", "16", "2", "36"}, {"One", "9", "1", "19"}}));
    EXPECT_TRUE(workspace.enabled.createSpreadsheets);
}

}  // namespace
}  // namespace tallyforge
