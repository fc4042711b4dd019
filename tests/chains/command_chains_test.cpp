#include "chains/command_chains.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "loading/load_all.h"
#include "support/scripted_interaction.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::ScriptedInteraction;
using testing::TempFolder;

class CommandChainsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyFrom(testing::SourcePath("examples/Move"));
        workspace.settings.resultFolder = folder.path();
        workspace.settings.authorsFileName = folder.path() + "/Authors.Ini";
    }

    TempFolder folder;
    Workspace workspace;
    ScriptedInteraction interaction;
};

TEST_F(CommandChainsTest, DoAllRunsTheWholePipelineAndEnablesEveryButton) {
    DoAll(workspace, interaction, testing::kLocale);

    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
    EXPECT_TRUE(interaction.questions().empty()) << "the example is consistent";
    const EnabledButtons& enabled = workspace.view.enabled;
    EXPECT_TRUE(enabled.calcWinner && enabled.createSpreadsheets && enabled.calculateBlended &&
                enabled.calculateBlendedSizePenalty && enabled.getWinners && enabled.givePoints);
}

TEST_F(CommandChainsTest, DoAllWithoutAFolderStopsAtLoadingAndWritesNoWorkbook) {
    workspace.settings.resultFolder.clear();
    EXPECT_THROW_MSG(DoAll(workspace, interaction, testing::kLocale),
                     "No file path selected - please go to options and select one");
    EXPECT_FALSE(workspace.view.enabled.calcWinner);
    EXPECT_FALSE(workspace.view.enabled.createSpreadsheets);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
}

TEST_F(CommandChainsTest, GetWinnersChainFillsWinnersAndPointsWithoutAWorkbook) {
    LoadAll(workspace, interaction, testing::kLocale);
    CalcWinner(workspace, testing::kLocale);

    EXPECT_TRUE(workspace.view.enabled.createSpreadsheets);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
}

TEST_F(CommandChainsTest, AMissingAuthorsFileCountsAsNoAuthorsAndIsSaidOnce) {
    const std::string authors = folder.path() + "/Authors.Ini";
    std::filesystem::remove(authors);
    DoAll(workspace, interaction, testing::kLocale);
    EXPECT_EQ(interaction.warnings(), std::vector<std::string>{"The authors file " + authors +
                                                               " does not exist: no author gets points"});
    EXPECT_EQ(workspace.rankings.points.rowCount(), 1);
    EXPECT_EQ(workspace.rankings.points.cell(0, 0), "");
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
}

TEST_F(CommandChainsTest, GetWinnersChainStopsAtTheFirstFailure) {
    LoadAll(workspace, interaction, testing::kLocale);
    workspace.rankings.penaltyForSize = "x";
    EXPECT_THROW_MSG(CalcWinner(workspace, testing::kLocale), "'x' is not a valid integer value");
    EXPECT_FALSE(workspace.rankings.blended.cell(7, 0).empty()) << "the blended ranking ran before";
    EXPECT_FALSE(workspace.view.enabled.getWinners);
    EXPECT_FALSE(workspace.view.enabled.givePoints);
}

}  // namespace
}  // namespace tallyforge
