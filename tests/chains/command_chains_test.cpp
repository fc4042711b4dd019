// SPDX-License-Identifier: MIT
#include "chains/command_chains.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "loading/load_all.h"
#include "spreadsheet/csv_sheets.h"
#include "spreadsheet/sheet_layout.h"
#include "support/gcc_string_restrict.h"
#include "support/scripted_interaction.h"
#include "support/tables.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::ScriptedInteraction;
using testing::TempFolder;

// Each test gets a fresh fixture, so the folder, workspace and interaction never carry over. The
// interaction gathers questions, warnings and progress for a whole test; a test that wants those
// of one chain alone makes its own.
class CommandChainsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests delete input files and put obstacles in the way of the output, so they work on
        // a copy of the example.
        folder.copyExample();
        // Input is read from this folder and, unless a workbook path is set, the workbook lands
        // here too.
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
    const EnabledButtons enabled = EnabledCommands(workspace);
    EXPECT_TRUE(enabled.rankAndGivePoints && enabled.createSpreadsheets && enabled.calculateBlended &&
                enabled.calculateBlendedSizePenalty && enabled.getWinners && enabled.givePoints &&
                enabled.calculateSpeedVersusSize && enabled.findFunctionsToRemove);
}

// One file a sheet in the folder named after the workbook, made when missing and written again
// into when there.
TEST_F(CommandChainsTest, DoAllWritesTheCsvFilesInAFolderBesideTheWorkbookWhenAsked) {
    // A second folder shows that the CSV folder follows the workbook and not the result folder.
    TempFolder elsewhere;
    // The expected folder is the workbook's path with the extension dropped and " CSV" added:
    // "Move round.xlsx" gives "Move round CSV".
    const struct {
        std::string workbookFile;
        std::string csvFolder;
    } cases[] = {
        {"", folder.path() + "/MoveBenchmark13 CSV"},
        {elsewhere.path() + "/Move round.xlsx", elsewhere.path() + "/Move round CSV"},
    };
    workspace.settings.alsoWriteCsv = true;
    for (const auto& [workbookFile, csvFolder] : cases) {
        SCOPED_TRACE(csvFolder);
        workspace.settings.workbookFile = workbookFile;
        for (int run = 0; run < 2; ++run) {
            DoAll(workspace, interaction, testing::kLocale);
            EXPECT_EQ(CsvFolderBesideWorkbook(workspace), csvFolder);
            // The sheets are laid out again from the workspace that Do All left, so the files are
            // checked against the same results and not against stored text.
            const std::vector<SheetLayout> sheets = WorkbookSheets(workspace);
            // An assertion and not an expectation: with an empty list the loop below would check
            // nothing and pass.
            ASSERT_EQ(sheets.size(), 9U);
            for (const SheetLayout& sheet : sheets) {
                EXPECT_EQ(testing::ReadFile(CsvFileName(csvFolder, sheet)),
                          SheetCsv(sheet, testing::kLocale.decimalSeparator()));
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.html")) << "not asked for";
}

// What Do All wrote stays, and its message says so before why the next output is not written.
TEST_F(CommandChainsTest, DoAllWhoseCsvFilesOrPageFailSaysWhatWasWritten) {
    const std::string workbook = folder.path() + "/MoveBenchmark13.xls";
    const std::string csvFolder = folder.path() + "/MoveBenchmark13 CSV";
    const std::string page = folder.path() + "/MoveBenchmark13.html";
    workspace.settings.alsoWriteCsv = true;
    workspace.settings.alsoWriteWebPage = true;

    // A plain file now holds the name the CSV folder needs, which makes creating the folder fail
    // after the workbook is written.
    folder.write("MoveBenchmark13 CSV", "a file, no folder");
    EXPECT_THROW_MSG(DoAll(workspace, interaction, testing::kLocale),
                     "Workbook written to " + workbook +
                         "; the CSV files could not be written: Cannot make the CSV folder " + csvFolder +
                         ": File exists");
    EXPECT_TRUE(std::filesystem::exists(workbook));
    EXPECT_FALSE(std::filesystem::exists(page)) << "the page comes after the CSV files";

    // With the plain file gone the CSV step succeeds. The directory made next sits on the page's
    // path, so it is now the page that cannot be opened for writing.
    std::filesystem::remove(csvFolder);
    std::filesystem::create_directory(page);
    const std::string opening = "Workbook written to " + workbook + "; CSV files written to " + csvFolder +
                                "; the page could not be written: Cannot write the report";
    // Only the start of the message is compared. Searching backwards from position 0 can match at
    // position 0 alone, so a result of 0 means "starts with".
    TALLYFORGE_EXPECT_ERROR(DoAll(workspace, interaction, testing::kLocale), opening,
                            EXPECT_EQ(error_.message().rfind(opening, 0), 0U) << error_.message());
    EXPECT_TRUE(std::filesystem::exists(csvFolder + "/Winners.csv"));
}

TEST_F(CommandChainsTest, DoAllWithoutAFolderStopsAtLoadingAndWritesNoWorkbook) {
    workspace.settings.resultFolder.clear();
    EXPECT_THROW_MSG(DoAll(workspace, interaction, testing::kLocale),
                     "No file path selected - please go to options and select one");
    // The cleared folder fails the load, the first step, so there are no tables to rank and
    // nothing to put in a spreadsheet.
    EXPECT_FALSE(EnabledCommands(workspace).rankAndGivePoints);
    EXPECT_FALSE(EnabledCommands(workspace).createSpreadsheets);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
}

TEST_F(CommandChainsTest, GetWinnersChainFillsWinnersAndPointsWithoutAWorkbook) {
    LoadAll(workspace, interaction, testing::kLocale);
    // A separate interaction keeps the progress of Load All out of the list compared below.
    ScriptedInteraction told;
    RankAndGivePoints(workspace, told, testing::kLocale);

    EXPECT_TRUE(EnabledCommands(workspace).createSpreadsheets);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
    // The whole list is compared, so a step added, dropped or moved in the chain has to be changed
    // here as well.
    const std::vector<std::string> progress{"Ranking 0/0", "Ranking with the size penalty 0/0",
                                            "Picking the winners 0/0", "Giving points 0/0"};
    EXPECT_EQ(told.progress(), progress);
}

TEST_F(CommandChainsTest, AMissingAuthorsFileCountsAsNoAuthorsAndIsSaidOnce) {
    const std::string authors = folder.path() + "/Authors.Ini";
    std::filesystem::remove(authors);
    DoAll(workspace, interaction, testing::kLocale);
    // Comparing the full list proves both that the warning comes once and that nothing else was
    // warned about.
    EXPECT_EQ(interaction.warnings(), std::vector<std::string>{"The authors file " + authors +
                                                               " does not exist: no author gets points"});
    // An empty points table still has one row, with a blank first cell, so a row count of 1 does
    // not mean that an author scored.
    EXPECT_EQ(workspace.rankings.points.rowCount(), 1);
    EXPECT_EQ(workspace.rankings.points.cell(0, 0), "");
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
}

TEST_F(CommandChainsTest, GetWinnersChainStopsAtTheFirstFailure) {
    LoadAll(workspace, interaction, testing::kLocale);
    // This has to come after Load All, which sets the penalty from the sizes file. The bad value
    // then stops the chain at its second step, the ranking with the size penalty.
    TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
    workspace.rankings.penaltyForSize = "x";
    TALLYFORGE_GCC_STRING_RESTRICT_END
    EXPECT_THROW_MSG(RankAndGivePoints(workspace, interaction, testing::kLocale),
                     "'x' is not a valid integer value");
    // Cells are addressed by column, then row: this is column 7 of the first row.
    EXPECT_FALSE(workspace.rankings.blended.cell(7, 0).empty()) << "the blended ranking ran before";
    EXPECT_FALSE(EnabledCommands(workspace).getWinners);
    EXPECT_FALSE(EnabledCommands(workspace).givePoints);
}

TEST_F(CommandChainsTest, LoadAndDoScoresEverythingAndEndsWithTheSpeedVersusSizeTable) {
    // The test does not call Load All itself; the chain loads, ranks and gives points before its
    // own analysis.
    LoadAndCalculateSpeedVersusSize(workspace, {}, interaction, testing::kLocale);
    // The runs join without a gap: 0 to 1, 2 to 10, 11 to 24, 25. The last number is the fifth as
    // a rounded percentage of the first run's: 3874 / 3966 is 97.7, so 98, and 3247 / 3966 is
    // 81.9, so 82.
    EXPECT_EQ(workspace.analyses.speedVersusSizeRuns,
              (std::vector<WinnerRun>{{0, 1, "Move_KRT_IA32_4", 164, 3966, 100},
                                      {2, 10, "Move_IA32_GHX_1", 114, 3874, 98},
                                      {11, 24, "Move_NQD_IA32_1", 98, 3711, 94},
                                      {25, 25, "Move_Pas_TWF_1", 79, 3247, 82}}));
    EXPECT_EQ(workspace.rankings.penaltyForSize, "2") << "the sizes file's";
    EXPECT_TRUE(EnabledCommands(workspace).createSpreadsheets) << "the points ran";
    // The chain and the analysis it ends with have a caption each, and both must reach "Done".
    EXPECT_EQ(workspace.view.captions.loadAndCalculateSpeedVersusSize, "Done");
    EXPECT_EQ(workspace.view.captions.calculateSpeedVersusSize, "Done");
}

TEST_F(CommandChainsTest, LoadAndRunScoresEverythingAndEndsWithTheFunctionsToRemove) {
    LoadAndFindFunctionsToRemove(workspace, interaction, testing::kLocale);
    EXPECT_EQ(workspace.analyses.removalText, std::vector<std::string>{"Move_IA32_MVN_3"});
    EXPECT_EQ(workspace.analyses.functionsToKeep.cell(0, 0), "Move_BZS_IA32Ext_1");
    EXPECT_TRUE(EnabledCommands(workspace).createSpreadsheets) << "the points ran";
    EXPECT_EQ(workspace.view.captions.loadAndFindFunctionsToRemove, "Done");
    // The removal analysis reports last, after loading, ranking and points.
    EXPECT_EQ(interaction.progress().back(), "Finding the functions to remove 0/0");
}

TEST_F(CommandChainsTest, AFailingStepEndsAnAnalysisChainWithItsCaptionRunning) {
    const SpeedVersusSizeChoices zivAtIa32{1, 9};  // ZIV has no function in the example
    EXPECT_THROW_MSG(LoadAndCalculateSpeedVersusSize(workspace, zivAtIa32, interaction, testing::kLocale),
                     "No function matches the chosen instruction set and author");
    // The exception leaves the chain before the caption is set to "Done", so "Running" stays.
    EXPECT_EQ(workspace.view.captions.loadAndCalculateSpeedVersusSize, "Running");
    EXPECT_TRUE(EnabledCommands(workspace).createSpreadsheets) << "the points ran first";

    // This chain fails earlier than the one above, in loading, and its caption stays at "Running"
    // all the same.
    workspace.settings.resultFolder.clear();
    EXPECT_THROW_MSG(LoadAndFindFunctionsToRemove(workspace, interaction, testing::kLocale),
                     "No file path selected - please go to options and select one");
    EXPECT_EQ(workspace.view.captions.loadAndFindFunctionsToRemove, "Running");
    // The analysis was never reached, so its table is still a single blank cell.
    EXPECT_EQ(Cells(workspace.analyses.functionsToKeep), (testing::Rows{{""}}));
}

// The example mixes tables with the Align column (Penryn, Yonah, Conroe: three
// sub-benchmarks) and without (four); Yonah, loaded last, sets the count.
TEST_F(CommandChainsTest, SubBenchWeightsLoadFirstAndReadEachTableInItsOwnLayout) {
    LoadAndCalculateSubBenchWeights(workspace, interaction, testing::kLocale);
    // The row under the machines sums each column: 1091 + 417 + 641 + 838 + 478 + 567 = 4032. The
    // last row divides each sum by the mean of the three sums, 21389 / 3 = 7129.67, so 4032 gives
    // 0.57, 6842 gives 0.96 and 10515 gives 1.47.
    EXPECT_EQ(Cells(workspace.analyses.subBenchWeights),
              (testing::Rows{{"", "Subbench1", "Subbench2", "Subbench3"},
                             {"Penryn", "1091", "1712", "2791"},
                             {"Northwood", "417", "761", "1128"},
                             {"Yonah", "641", "1060", "1630"},
                             {"Conroe", "838", "1405", "2183"},
                             {"AMD 64 X2", "478", "898", "1273"},
                             {"AMD 64", "567", "1006", "1510"},
                             {"", "4032", "6842", "10515"},
                             {"", "0.57", "0.96", "1.47"}}));

    workspace.settings.resultFolder.clear();
    EXPECT_THROW_MSG(LoadAndCalculateSubBenchWeights(workspace, interaction, testing::kLocale),
                     "No file path selected - please go to options and select one");
    // Column 1, row 7 is the first sum of the earlier run: a load that fails leaves the old table
    // standing.
    EXPECT_EQ(workspace.analyses.subBenchWeights.cell(1, 7), "4032") << "Load All failed before the table";
}

}  // namespace
}  // namespace tallyforge
