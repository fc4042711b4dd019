// SPDX-License-Identifier: MIT
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "chains/batch_run.h"
#include "chains/command_chains.h"
#include "loading/load_all.h"
#include "report/report_page.h"
#include "scoring/speed_versus_size.h"
#include "support/page_data_block.h"
#include "support/scripted_interaction.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::DataBlock;
using testing::TempFolder;

// Runs the whole batch on a copy of the example challenge, with the page as the only output file
// asked for. A test changes `options` before RunBatch and then judges the exit code, the messages
// in `err` and the page on disk.
class ReportBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyExample();
        options.resultFolder = folder.path();
        options.authorsFile = folder.path() + "/Authors.Ini";
        options.writeWorkbook = false;
        options.htmlFile = folder.path() + "/page.html";
    }

    TempFolder folder;
    BatchOptions options;
    std::ostringstream err;
};

TEST_F(ReportBatchTest, WritesThePageWithTheAnalysesAskedFor) {
    // The one optional analysis switched on. Speed versus size stays off, which is why its id must
    // be missing from the data below.
    options.functionsToRemove = true;
    ASSERT_EQ(RunBatch(options, err), 0) << err.str();
    EXPECT_EQ(err.str(), "tallyforge: Report written to " + *options.htmlFile + "\n");
    const std::string data = DataBlock(testing::ReadFile(*options.htmlFile));
    EXPECT_NE(data.find("\"id\":\"winners\""), std::string::npos);
    EXPECT_NE(data.find("\"id\":\"function-sizes\""), std::string::npos);
    EXPECT_NE(data.find("\"id\":\"functions-to-remove\""), std::string::npos);
    EXPECT_EQ(data.find("\"id\":\"speed-versus-size\""), std::string::npos);
    EXPECT_NE(data.find("\"Move_KRT_SSSE3_1\""), std::string::npos);
    EXPECT_EQ(testing::Count(data, "\"Move_IA32_MVN_3\""), 1u) << "a candidate for removal is written once";
    EXPECT_NE(testing::Core(testing::ReadFile(*options.htmlFile))
                  .find("<td>Penryn</td><td>Move_KRT_SSSE3_1</td><td>Karin Trevelyan</td>"),
              std::string::npos)
        << "the authors file names the winners' authors";
}

TEST_F(ReportBatchTest, AFailedRunLeavesAnEarlierPageAlone) {
    // With no challenge files in the result folder the run fails, while htmlFile still points at
    // the page in `folder`, so a page opened too early would lose its text.
    testing::TempFolder empty;
    options.resultFolder = empty.path();
    folder.write("page.html", "earlier");
    EXPECT_EQ(RunBatch(options, err), 1);
    EXPECT_EQ(testing::ReadFile(*options.htmlFile), "earlier");
}

TEST_F(ReportBatchTest, APageThatCannotBeSavedFailsTheRun) {
    // The folder `missing` is never created, so the page cannot be opened for writing although
    // loading and ranking succeed.
    options.htmlFile = folder.path() + "/missing/page.html";
    EXPECT_EQ(RunBatch(options, err), 1);
    // rfind with position 0 tests for a prefix: the reason after the last colon is left open.
    EXPECT_EQ(err.str().rfind("tallyforge: Cannot write the report " + *options.htmlFile + ": ", 0), 0u)
        << err.str();
}

// Calls the steps behind the page directly on one workspace. SetUp leaves it loaded and ranked
// with no page written, so each test decides what is current when CreateReport runs.
class CreateReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyExample();
        workspace.settings.resultFolder = folder.path();
        workspace.settings.authorsFileName = folder.path() + "/Authors.Ini";
        LoadAll(workspace, interaction, testing::kLocale);
        RankAndGivePoints(workspace, interaction, testing::kLocale);
    }

    // Reads the file again at every call, so it shows the page of the latest CreateReport.
    std::string page() const { return DataBlock(testing::ReadFile(ReportFileName(workspace))); }

    TempFolder folder;
    Workspace workspace;
    testing::ScriptedInteraction interaction;
};

TEST_F(CreateReportTest, HoldsTheAnalysesOnlyWhileTheyAreCurrent) {
    CalculateSpeedVersusSizeTable(workspace, SpeedVersusSizeChoices{}, testing::kLocale);
    CreateReport(workspace);
    EXPECT_EQ(ReportFileName(workspace), folder.path() + "/MoveBenchmark13.html");
    EXPECT_NE(page().find("\"id\":\"speed-versus-size\""), std::string::npos);

    // Loading again leaves the table computed before out of date.
    LoadAll(workspace, interaction, testing::kLocale);
    // The ranking must be renewed as well, or CreateReport would throw. The speed versus size
    // table is deliberately not recomputed, so it alone is out of date.
    RankAndGivePoints(workspace, interaction, testing::kLocale);
    CreateReport(workspace);
    EXPECT_EQ(page().find("\"id\":\"speed-versus-size\""), std::string::npos);
}

TEST_F(CreateReportTest, NamesTheRadioItemsTheSpeedVersusSizeTableIsFor) {
    // The choices are positions in the radio groups: 5 is shown as SSE2 and 1 as KRT.
    CalculateSpeedVersusSizeTable(workspace, SpeedVersusSizeChoices{5, 1}, testing::kLocale);
    CreateReport(workspace);
    EXPECT_NE(page().find("[\"Instruction set\",\"SSE2\"],[\"Author\",\"KRT\"]"), std::string::npos)
        << page();
}

TEST_F(CreateReportTest, AnOutOfDateRankingWritesNoPage) {
    // Loading without ranking afterwards is enough to make the ranking from SetUp out of date.
    LoadAll(workspace, interaction, testing::kLocale);
    EXPECT_THROW_MSG(CreateReport(workspace),
                     "The report was not written: the blended ranking is out of date or missing. Run \"Do "
                     "All\", or \"Load All\" and \"Get Winners\", first");
    // SetUp writes no page, so a file here could only come from the refused call.
    EXPECT_FALSE(std::filesystem::exists(ReportFileName(workspace)));
}

}  // namespace
}  // namespace tallyforge
