// SPDX-License-Identifier: MIT
#include "loading/load_file.h"

#include <gtest/gtest.h>

#include "support/scripted_interaction.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TestData;

// Checks what loading a file into one page does to the workspace. LoadFile gets the workspace, a
// page number, a path and a scripted interaction, and the tests then read the workspace back. A
// target page puts the file into that target's table, the function-sizes page fills the sizes
// table and the size penalty, and the pages that take no file refuse. The fixture sets a version
// and a speed-up beforehand so that a load can be seen to leave them alone; warnings are collected
// by the interaction.
std::string Fixture(const std::string& name) {
    return TestData("loading/penryn_conroe/" + name);
}

TEST(PageTakesFileTest, TargetPagesAndFunctionSizesTakeAFile) {
    for (int page = -1; page <= 12; ++page) {
        SCOPED_TRACE(page);
        // Pages 0 to 5 and 9 take a file; the loop also covers -1, the gap 6 to 8 and 10 to 12.
        EXPECT_EQ(PageTakesFile(page), (page >= 0 && page <= 5) || page == 9);
    }
}

class LoadFileTest : public ::testing::Test {
protected:
    LoadFileTest() {
        workspace.challenge.version = "1.2";
        workspace.challenge.versionEdit = "1.2";
        workspace.targets[kPenryn].speedUpOverRtl = "3.00";
    }

    Workspace workspace;
    testing::ScriptedInteraction interaction;
};

TEST_F(LoadFileTest, AnyResultFileGoesIntoTheVisibleTargetPage) {
    // The file name says Conroe but the page is Penryn's: the page decides the target, so Conroe's
    // table must stay empty.
    LoadFile(workspace, kPenryn, Fixture("Move_1.3_Benchmark_Conroe.txt"), interaction);
    const Target& penryn = workspace.targets[kPenryn];
    EXPECT_EQ(penryn.table.cell(0, 0), "Move_MVN_IA32_1");
    EXPECT_EQ(penryn.cpuType, "Intel(R) Core(TM)2 CPU 6600 @ 2.40GHz");
    EXPECT_EQ(penryn.labels[0], "Benchmark");
    EXPECT_TRUE(workspace.targets[kConroe].table.cell(0, 0).empty());
    EXPECT_EQ(workspace.challenge.nameEdit, "Move");
    // No version, speed-up or enabled state changes.
    EXPECT_EQ(workspace.challenge.version, "1.2");
    EXPECT_EQ(workspace.challenge.versionEdit, "1.2");
    EXPECT_EQ(penryn.speedUpOverRtl, "3.00");
    EXPECT_FALSE(EnabledCommands(workspace).rankAndGivePoints);
    // The speed-up's text stays, worked out from the table before: it is out of date, and only
    // Penryn's.
    for (int target = 0; target < kTargetCount; ++target) {
        EXPECT_EQ(IsSpeedUpOutOfDate(workspace, static_cast<TargetIndex>(target)), target == kPenryn)
            << target;
    }
}

TEST_F(LoadFileTest, AShorterFileHidesTheRowsOfTheLongerOne) {
    Table& yonah = workspace.targets[kYonah].table;
    LoadFile(workspace, kYonah, Fixture("Move_1.3_Benchmark_Penryn.txt"), interaction);
    ASSERT_EQ(yonah.rowCount(), 3);
    LoadFile(workspace, kYonah, Fixture("Move_1.3_Benchmark_Conroe.txt"), interaction);
    EXPECT_EQ(yonah.rowCount(), 3);
    testing::TempFolder folder;
    LoadFile(workspace, kYonah, folder.write("Move_1.3_Benchmark_Yonah.txt", "Move_KRT_SSE2_1\t900\r\n"),
             interaction);
    EXPECT_EQ(yonah.rowCount(), 1);
    // The load only lowered the row count to 1. Raising it to 3 shows the longer file's third row
    // again, so its cells were hidden and not emptied.
    yonah.setRowCount(3);
    EXPECT_EQ(yonah.cell(0, 2), "Move_RTL_IA32");
}

TEST_F(LoadFileTest, TheFunctionSizesPageTakesASizesFileOfAnyChallenge) {
    workspace.challenge.name = "Fill";
    LoadFile(workspace, kFunctionSizesPage, Fixture("Move_1.3_FunctionSizes.txt"), interaction);
    EXPECT_EQ(workspace.functionSizes.cell(0, 0), "Move_KRT_SSE2_1");
    EXPECT_EQ(workspace.rankings.penaltyForSize, "2");
    EXPECT_EQ(workspace.challenge.name, "Fill");
}

// A sizes file whose every size is the template's placeholder is said to be one.
TEST_F(LoadFileTest, ASizesFileOfPlaceholdersIsSaid) {
    testing::TempFolder folder;
    const std::string placeholders =
        folder.write("Move_1.3_FunctionSizes.txt",
                     "PenaltyForSizeConstant\t9999\r\nMove_A_IA32_1\t9999\r\nMove_B_IA32_1\t9999\r\n");
    LoadFile(workspace, kFunctionSizesPage, placeholders, interaction);
    EXPECT_EQ(
        interaction.warnings(),
        std::vector<std::string>{"The sizes in " + placeholders +
                                 " are the template's placeholders: the size-penalty results (the "
                                 "size-penalised ranking, its winners and points, speed versus size) mean "
                                 "nothing until the real sizes are entered there and it is loaded again"});

    // One real size among them: nothing to say.
    const std::string oneReal =
        folder.write("Move_1.3_FunctionSizes.txt",
                     "PenaltyForSizeConstant\t9999\r\nMove_A_IA32_1\t9999\r\nMove_B_IA32_1\t120\r\n");
    workspace = Workspace();
    // The workspace is new but the interaction is not, so its list still holds the first load's
    // warning. A size of 1 means that this load, with one real size of 120, added none.
    LoadFile(workspace, kFunctionSizesPage, oneReal, interaction);
    EXPECT_EQ(interaction.warnings().size(), 1u);
}

TEST_F(LoadFileTest, OtherPagesHaveNothingToLoad) {
    for (int page : {6, 7, 8, 10, 11, 12}) {
        SCOPED_TRACE(page);
        EXPECT_THROW_MSG(LoadFile(workspace, page, Fixture("Move_1.3_Benchmark_Penryn.txt"), interaction),
                         "Nothing to load for this page");
    }
    // The refusal comes before the challenge is named after the file, so the name is still empty.
    EXPECT_TRUE(workspace.challenge.name.empty());
}

}  // namespace
}  // namespace tallyforge
