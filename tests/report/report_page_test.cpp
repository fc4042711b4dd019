// SPDX-License-Identifier: MIT
#include "report/report_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/chart_palette.h"
#include "core/targets.h"
#include "report/page_core.h"
#include "report/page_tables.h"
#include "support/page_data_block.h"
#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::Core;
using testing::Count;
using testing::DataBlock;

// A sheet of one table from column 1 with `headings`, and the facts after it.
SheetLayout Sheet(const std::string& name, const Table& table, const std::vector<std::string>& headings,
                  const std::vector<SheetFact>& facts = {}) {
    // The layout holds the table's address, not a copy, so the table must outlive the sheet. "CPU"
    // is the caption that SheetPart turns into the part's title.
    SheetLayout sheet{name, "CPU", false, {{1, {}, &table, 0}}, facts, {}};
    for (const std::string& heading : headings) {
        sheet.tables[0].columns.push_back({heading, 10});
    }
    return sheet;
}

// Copying the views into strings lets them be compared with a list of expected strings and printed
// when they differ.
std::vector<std::string> Texts(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

std::vector<std::string> Texts(const PageColumn& column) {
    std::vector<std::string> texts;
    // The cells are asked for one by one, as a column may take them from its table, from its own
    // texts or from a replacement.
    for (size_t row = 0; row < column.size(); ++row) {
        texts.push_back(column.text(row));
    }
    return texts;
}

TEST(ReportPageTest, NamesThatAreMarkupStayInsideTheDataBlock) {
    Workspace workspace;
    workspace.challenge.name = "Move</script><!--";
    workspace.targets[0].table.setCell(0, 0, "Move_KRT_SSE_<img src=x onerror=alert(1)>&amp;");
    workspace.targets[0].table.setRowCount(2);
    workspace.targets[0].table.setCell(0, 1, "</SCRIPT>");
    const std::string page = ReportPage(workspace, {{}, "2026-12-24 12:00 UTC"});

    const std::string data = DataBlock(page);
    EXPECT_EQ(data.find_first_of("<>&"), std::string::npos) << data;
    EXPECT_NE(data.find("Move_KRT_SSE_\\u003cimg src=x onerror=alert(1)\\u003e\\u0026amp;"),
              std::string::npos);
    EXPECT_NE(data.find("\\u003c/SCRIPT\\u003e"), std::string::npos);
    // The count is over the whole page, so it also covers the challenge's name where it stands
    // outside the data block, in the title and the heading.
    EXPECT_EQ(Count(page, "</script>"), 2u) << "the data block and the page's script end once each";
    EXPECT_EQ(Count(page, "<!--"), 0u);
}

// A target of 60,000 functions, whose page data is more than a mebibyte, deflated in several pieces.
Workspace LongTarget() {
    Workspace workspace;
    Table& table = workspace.targets[0].table;
    table.setRowCount(60000);
    // The names differ only in their number, which deflates well. As 7919 and 100003 have no
    // common factor and there are fewer than 100003 rows, no figure comes twice, and the figures
    // do not stand in order. The largest product, 59999 * 7919, is about 475 million and fits in
    // an int.
    for (int row = 0; row < 60000; ++row) {
        table.setCell(0, row, "Move_KRT_SSE2_" + std::to_string(row));
        table.setCell(1, row, std::to_string(row * 7919 % 100003));
    }
    return workspace;
}

TEST(ReportPageTest, TheDataBlockIsTheDataDeflatedInBase64) {
    const Workspace workspace = LongTarget();
    const std::string page = ReportPage(workspace, {{}, "2026-12-24 12:00 UTC"});

    const std::string block = testing::DataBlockText(page);
    EXPECT_EQ(block.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(block.size() % 4, 0u);
    // DataBlock undoes the base64 and the deflating. Finding both the first and the last function
    // in the result shows that the pieces were joined without losing an end.
    const std::string data = DataBlock(page);
    EXPECT_TRUE(data.starts_with("{") && data.ends_with("}")) << data.substr(0, 100);
    // The size is checked because the test is about data deflated in several pieces; with a
    // smaller LongTarget it would pass without trying that.
    EXPECT_GT(data.size(), size_t{1} << 20);
    EXPECT_NE(data.find("\"Move_KRT_SSE2_0\""), std::string::npos);
    EXPECT_NE(data.find("\"Move_KRT_SSE2_59999\""), std::string::npos);
    // Base64 writes four characters for three bytes, so a block under a third of the data means
    // deflated bytes under a quarter of it.
    EXPECT_LT(block.size() * 3, data.size()) << "the repeated names and figures deflate";
}

// The page reaches its sink in pieces as it is made, never whole, and its bytes do not depend on
// the number of threads that deflate its data.
TEST(ReportPageTest, ThePageIsHandedOnInPiecesAndTheSameOnAnyNumberOfThreads) {
    const Workspace workspace = LongTarget();
    // The page to compare with is made before the variable is set, with whatever number of threads
    // the environment gives.
    const std::string page = ReportPage(workspace, {{}, "2026-12-24 12:00 UTC"});
    for (const char* threads : {"1", "2", "5"}) {
        SCOPED_TRACE(threads);
        setenv("TALLYFORGE_THREADS", threads, 1);
        std::string joined;
        size_t largest = 0;
        WriteReportPage(workspace, {{}, "2026-12-24 12:00 UTC"}, [&](std::string_view piece) {
            joined += piece;
            largest = std::max(largest, piece.size());
        });
        // The two are compared inside EXPECT_TRUE because EXPECT_EQ would print both pages in full
        // when they differ.
        EXPECT_TRUE(joined == page) << "the page differs";
        // A third of the page is the bound on a single piece: handing on the whole page, or the
        // whole data block as its bulk, would go over it.
        EXPECT_LT(largest, page.size() / 3);
    }
    // The variable belongs to the process, so left set it would hold for the tests that run after
    // this one.
    unsetenv("TALLYFORGE_THREADS");
}

TEST(ReportPageTest, ThePageOfAnEmptyWorkspaceHoldsItsPartsWithoutRows) {
    const std::string data = DataBlock(ReportPage(Workspace{}, {{}, ""}));
    EXPECT_NE(data.find("{\"id\":\"penryn\",\"label\":\"Penryn\""), std::string::npos) << data;
    EXPECT_NE(data.find("\"rows\":0,\"columns\":[{\"t\":[]}"), std::string::npos) << data;
    // The empty text is in the list even when no cell uses it, so the number 0 has a meaning on
    // any page.
    EXPECT_NE(data.find("\"texts\":[\"\"]"), std::string::npos) << data;
}

TEST(ReportPageTest, TheCoreNamesTheChallengeEveryWinnerWithItsAuthorAndThePointsRanked) {
    Workspace workspace;
    workspace.challenge = {"Move<b>", "1.3", 0, "", ""};
    Rankings& rankings = workspace.rankings;
    // The winners are one whose initials are listed, one whose initials are not and whose name
    // holds markup, and a category left without a winner.
    rankings.winners =
        testing::MakeTable({{"Penryn", "Move_KRT_SSE2_1"}, {"Yonah", "Move_ZZ_<i>x</i>_1"}, {"SSE3", ""}});
    // B and C have 26 points each and share rank 2 although their other figures differ, so points
    // alone decide the rank. D then has rank 4, the number of rows above it plus one, and not 3.
    rankings.points = testing::MakeTable({{"Karin & Co", "9", "2", "29"},
                                          {"B", "16", "1", "26"},
                                          {"C", "6", "2", "26"},
                                          {"D", "6", "0", "6"}});
    // Initials listed twice take the first name, so "Second" must not appear beside KRT's win.
    rankings.authorNames = {{"KRT", "Karin & Co"}, {"KRT", "Second"}};
    const std::string core = Core(ReportPage(workspace, {{}, "2026-12-24 12:00 UTC"}));

    EXPECT_NE(core.find("<h1>Move&lt;b&gt; 1.3</h1>"), std::string::npos) << core;
    EXPECT_NE(ReportPage(workspace, {{}, ""}).find("<title>Move&lt;b&gt; 1.3 results</title>"),
              std::string::npos);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"the first author listed with the initials",
         "<td>Penryn</td><td>Move_KRT_SSE2_1</td><td>Karin &amp; Co</td>"},
        {"initials the authors file does not name",
         "<td>Yonah</td><td>Move_ZZ_&lt;i&gt;x&lt;/i&gt;_1</td><td>ZZ</td>"},
        {"a category without a winner", "<td>SSE3</td><td>no winner</td><td></td>"},
        {"the top", "<td class=\"number\">1</td><td>Karin &amp; Co</td>"},
        {"equal points share a rank", "<td class=\"number\">2</td><td>C</td>"},
        {"the rank after a tie", "<td class=\"number\">4</td><td>D</td>"},
    };
    for (const auto& [what, html] : cases) {
        EXPECT_NE(core.find(html), std::string::npos) << what << "\n" << core;
    }
    // The names above hold these tags and the core has none of its own, so finding one would mean
    // that a name was written without escaping.
    EXPECT_EQ(core.find("<i>"), std::string::npos);
    EXPECT_EQ(core.find("<b>"), std::string::npos);
}

TEST(ReportPageTest, TheCoreGivesEachTargetsTopRowsWithTheirSpeedUpAndLinksEveryPart) {
    Workspace workspace;
    workspace.challenge.name = "Fill";  // smaller figures are better
    // The rows are given as a finished ranking, and the page keeps their order: Fill_KRT_SSE2_1
    // has rank 1 although 50 is larger than Fill_A_1's 1. Six rows are given so that the sixth,
    // Fill_C_1, shows the cut after five.
    workspace.targets[0].table = testing::MakeTable({{"Fill_KRT_SSE2_1", "50"},
                                                     {"Fill_MVN_IA32_1", "80"},
                                                     {"Fill_RTL_IA32_1", "100"},
                                                     {"Fill_A_1", "1"},
                                                     {"Fill_B_1", "2"},
                                                     {"Fill_C_1", "3"}});
    const std::string core = Core(ReportPage(workspace, {{}, ""}));
    // For smaller figures the speed-up is the RTL's figure over the function's own: 100 / 50 gives
    // 2.00, and the RTL function against itself gives 1.00.
    EXPECT_NE(core.find("<td class=\"number\">1</td><td>Fill_KRT_SSE2_1</td><td>KRT</td><td "
                        "class=\"number\">50</td><td class=\"number\">2.00</td>"),
              std::string::npos)
        << core;
    EXPECT_NE(core.find("<td>Fill_RTL_IA32_1</td><td>RTL</td><td class=\"number\">100</td><td "
                        "class=\"number\">1.00</td>"),
              std::string::npos);
    EXPECT_NE(core.find("lower is better"), std::string::npos);
    EXPECT_NE(core.find("<td>Fill_B_1</td>"), std::string::npos);
    EXPECT_EQ(core.find("<td>Fill_C_1</td>"), std::string::npos) << "five rows of each ranking";
    // The links include parts this workspace has no rows for, such as the AMD 64 X2 target, since
    // a part is linked whether or not it has results.
    for (const char* link :
         {"#summary", "#winners", "#penryn", "#amd64x2", "#blended-size-penalty", "#function-sizes"}) {
        EXPECT_NE(core.find(std::string("<a href=\"") + link + "\">"), std::string::npos) << link;
    }
}

// A category's winner, its ranking and what the winners' table tells of it.
struct WinnerCase {
    // The text names the case in a failure's message, as the six cases run in a single loop.
    const char* what;
    std::string challenge;  // "Move": larger figures are better
    // The index picks both the table that gets the rows and the caption that stands in the
    // winners' table, and the page must bring the two together again.
    TargetIndex target;
    testing::Rows rows;  // of the target, each function and its benchmark figure
    // The winner is named without a variant suffix, while the rows may hold it only as "_a" or
    // "_b".
    std::string winner;
    std::string told;  // the winners' row from the winner on
};

TEST(ReportPageTest, EachWinnerHasItsMarginsOverTheRunnerUpAndTheRtl) {
    // A margin is the better figure over the other, less one: 110 against 100 is 10.00% ahead and
    // against 50 is 120.00%, and for smaller figures 60 against 50 is 20.00%. A winner on size may
    // trail: 995 against 1000 is 0.50% behind, yet 99.00% ahead of the RTL's 500. Variants of the
    // winner are not its runner-up, so two variants alone leave it the only entrant.
    const std::vector<WinnerCase> cases{
        {"ahead of both",
         "Move",
         kPenryn,
         {{"Move_KRT_SSE2_1", "110"}, {"Move_MVN_SSE2_1", "100"}, {"Move_RTL_IA32", "50"}},
         "Move_KRT_SSE2_1",
         "<td>Move_KRT_SSE2_1</td><td>Karin</td><td class=\"number\">2.20</td><td>10.00% ahead of "
         "Move_MVN_SSE2_1</td><td>120.00% ahead of Move_RTL_IA32</td>"},
        {"smaller figures are better",
         "Fill",
         kPenryn,
         {{"Fill_KRT_SSE2_1", "50"}, {"Fill_MVN_SSE2_1", "60"}, {"Fill_RTL_IA32", "100"}},
         "Fill_KRT_SSE2_1",
         "<td>Fill_KRT_SSE2_1</td><td>Karin</td><td class=\"number\">2.00</td><td>20.00% ahead of "
         "Fill_MVN_SSE2_1</td><td>100.00% ahead of Fill_RTL_IA32</td>"},
        {"a tie",
         "Move",
         kPenryn,
         {{"Move_KRT_SSE2_1", "100"}, {"Move_MVN_SSE2_1", "100"}, {"Move_RTL_IA32", "100"}},
         "Move_KRT_SSE2_1",
         "<td>Move_KRT_SSE2_1</td><td>Karin</td><td class=\"number\">1.00</td><td>tie with "
         "Move_MVN_SSE2_1</td><td>tie with Move_RTL_IA32</td>"},
        {"won on size by a variant within the tie band",
         "Move",
         kPenryn,
         {{"Move_MVN_SSE2_1", "1000"}, {"Move_KRT_SSE2_1_a", "995"}, {"Move_RTL_IA32", "500"}},
         "Move_KRT_SSE2_1",
         "<td>Move_KRT_SSE2_1</td><td>Karin</td><td class=\"number\">1.99</td><td>0.50% behind "
         "Move_MVN_SSE2_1</td><td>99.00% ahead of Move_RTL_IA32</td>"},
        {"the only entrant, in variants, and no RTL function",
         "Move",
         kPenryn,
         {{"Move_KRT_SSE2_1_a", "110"}, {"Move_KRT_SSE2_1_b", "100"}},
         "Move_KRT_SSE2_1",
         "<td>Move_KRT_SSE2_1</td><td>Karin</td><td class=\"number\"></td><td>no runner-up: the only "
         "entrant</td><td>no RTL function</td>"},
        {"a target whose sheet stands elsewhere in the workbook",
         "Move",
         kAmd64X2,
         {{"Move_KRT_SSE2_1", "300"}, {"Move_MVN_SSE2_1", "200"}, {"Move_RTL_IA32", "100"}},
         "Move_KRT_SSE2_1",
         "<td>AMD 64 X2</td><td>Move_KRT_SSE2_1</td><td>Karin</td><td class=\"number\">3.00</td><td>50.00% "
         "ahead of Move_MVN_SSE2_1</td>"},
    };
    for (const WinnerCase& test : cases) {
        // Each case starts from a new workspace, so that rows of an earlier target cannot serve as
        // a later case's ranking.
        Workspace workspace;
        workspace.challenge.name = test.challenge;
        workspace.targets[test.target].table = testing::MakeTable(test.rows);
        // The winners' table knows its target by caption only, so the caption is taken from
        // kTargets and follows any change there.
        workspace.rankings.winners =
            testing::MakeTable({{std::string(kTargets[test.target].caption), test.winner}});
        workspace.rankings.authorNames = {{"KRT", "Karin"}};
        const std::string core = Core(ReportPage(workspace, {{}, ""}));
        EXPECT_NE(core.find(test.told), std::string::npos) << test.what << "\n" << core;
    }
}

TEST(ReportPageTest, AnInstructionSetsRunnerUpIsTheNextFunctionOfThatSet) {
    Workspace workspace;
    workspace.challenge.name = "Move";
    // The ranking figure is the last column, and the six before it play no part in the texts
    // expected below. The order matters: an SSE2 function stands between the two IA32 ones.
    workspace.rankings.blended = testing::MakeTable({
        {"Move_KRT_IA32_1", "1", "1", "1", "1", "1", "1", "5000"},
        {"Move_MVN_SSE2_1", "1", "1", "1", "1", "1", "1", "4900"},
        {"Move_BZS_IA32_1", "1", "1", "1", "1", "1", "1", "4000"},
        {"Move_RTL_IA32", "1", "1", "1", "1", "1", "1", "2000"},
    });
    // An IA32 function wins both sets, as a set also admits the functions of lower ones. Its
    // runner-up differs: for IA32 the SSE2 function is passed over and 5000 against 4000 gives
    // 25.00%, while for SSE2 it counts and 5000 against 4900 gives 2.04%.
    workspace.rankings.winners =
        testing::MakeTable({{"IA32", "Move_KRT_IA32_1"}, {"SSE2", "Move_KRT_IA32_1"}});
    const std::string core = Core(ReportPage(workspace, {{}, ""}));
    for (const char* told :
         {"<td>IA32</td><td>Move_KRT_IA32_1</td><td>KRT</td><td class=\"number\">2.50</td>"
          "<td>25.00% ahead of Move_BZS_IA32_1</td><td>150.00% ahead of Move_RTL_IA32</td>",
          "<td>SSE2</td><td>Move_KRT_IA32_1</td><td>KRT</td><td class=\"number\">2.50</td>"
          "<td>2.04% ahead of Move_MVN_SSE2_1</td>"}) {
        EXPECT_NE(core.find(told), std::string::npos) << told << "\n" << core;
    }
}

TEST(ReportPageTest, WinnersOfDifferentRankingsAreMeasuredAgainstTheirOwnRankingsRtl) {
    Workspace workspace;
    workspace.challenge.name = "Move";
    // The target's ranking and the blended one both hold Move_RTL_IA32, with 50 and with 2000.
    // Measured against the wrong one, the IA32 winner's speed-up would be 5000 / 50, which is
    // 100.00, and not 2.50.
    workspace.targets[kPenryn].table =
        testing::MakeTable({{"Move_KRT_SSE2_1", "110"}, {"Move_RTL_IA32", "50"}});
    workspace.rankings.blended = testing::MakeTable({
        {"Move_KRT_IA32_1", "1", "1", "1", "1", "1", "1", "5000"},
        {"Move_MVN_SSE2_1", "1", "1", "1", "1", "1", "1", "4900"},
        {"Move_BZS_IA32_1", "1", "1", "1", "1", "1", "1", "4000"},
        {"Move_RTL_IA32", "1", "1", "1", "1", "1", "1", "2000"},
    });
    workspace.rankings.winners = testing::MakeTable(
        {{std::string(kTargets[kPenryn].caption), "Move_KRT_SSE2_1"}, {"IA32", "Move_KRT_IA32_1"}});
    const std::string core = Core(ReportPage(workspace, {{}, ""}));
    // In the target's ranking the RTL function is the only other row, and it does not count as a
    // runner-up: the winner is called the only entrant and still has its margin over the RTL.
    for (const char* told :
         {"<td>Move_KRT_SSE2_1</td><td>KRT</td><td class=\"number\">2.20</td><td>no runner-up: the only "
          "entrant</td><td>120.00% ahead of Move_RTL_IA32</td>",
          "<td>IA32</td><td>Move_KRT_IA32_1</td><td>KRT</td><td class=\"number\">2.50</td>"
          "<td>25.00% ahead of Move_BZS_IA32_1</td><td>150.00% ahead of Move_RTL_IA32</td>"}) {
        EXPECT_NE(core.find(told), std::string::npos) << told << "\n" << core;
    }
}

TEST(ReportPageTest, AWinnerWithoutItsRankingHasOnlyItsAuthor) {
    const Table table = testing::MakeTable({{"Athlon", "Move_KRT_SSE2_1"}});
    TextArena store;
    // The winners' part is the only one in the list, so there is no ranking to be found for
    // "Athlon".
    std::vector<PagePart> parts(1, PagePart("winners", "Winners"));
    parts[0].tables.push_back(TablePart(table, {"Target", "Function Name"}, store));
    AddWinnerStories(parts, {{{"KRT", "Karin"}}}, true);
    // Four columns are added to the two there were. The author comes from the name itself and is
    // filled in; the speed-up and the two margins need a ranking and stay empty, so the row keeps
    // its full width.
    EXPECT_EQ(parts[0].tables[0].rowTexts(0),
              (std::vector<std::string>{"Athlon", "Move_KRT_SSE2_1", "Karin", "", "", ""}));
}

TEST(ReportPageTest, ATargetWithoutAResultsFileSaysSoAndHasNoWinner) {
    Workspace workspace;
    workspace.targets[kPenryn].table = testing::MakeTable({{"Move_KRT_SSE2_1", "100"}});
    // Phenom's table is left without rows, which is what marks a missing results file, while
    // Penryn has a row and must not be reported.
    workspace.rankings.winners = testing::MakeTable({{"Penryn", "Move_KRT_SSE2_1"}, {"Phenom", ""}});
    const std::string page = ReportPage(workspace, {{}, ""});
    const std::string core = Core(page);
    EXPECT_NE(core.find("No results file for Phenom"), std::string::npos) << core;
    EXPECT_EQ(core.find("No results file for Penryn"), std::string::npos);
    // The row keeps its six cells, with the words in place of the winner's name and the others
    // empty, so it still lines up with the headings.
    EXPECT_NE(
        core.find("<td>Phenom</td><td>no winner</td><td></td><td class=\"number\"></td><td></td><td></td>"),
        std::string::npos);
    EXPECT_NE(DataBlock(page).find("\"no winner\""), std::string::npos) << "the winners' part says it too";
}

TEST(ReportPageTest, ThePageShowsReadersLabelsAndOneNamePerTarget) {
    Workspace workspace;
    // The table comes as the workbook has it: no heading over the first column and no names on the
    // last two rows, the sum of the six weights (6 * 10 = 60) and the weight. The page has to
    // supply "Target", "Sum" and "Weight" itself.
    workspace.analyses.subBenchWeights = testing::MakeTable({{"", "Subbench1"},
                                                             {"Penryn", "10"},
                                                             {"Northwood", "10"},
                                                             {"Yonah", "10"},
                                                             {"Conroe", "10"},
                                                             {"AMD 64 X2", "10"},
                                                             {"AMD 64", "10"},
                                                             {"", "60"},
                                                             {"", "1.00"}});
    // These two analyses are switched on so that their parts are on the page; otherwise their
    // labels could not be looked for.
    JsonAnalyses analyses;
    analyses.speedVersusSize = true;
    analyses.subBenchWeights = true;
    const std::string page = ReportPage(workspace, {analyses, ""});
    const std::string data = DataBlock(page);
    const std::string core = Core(page);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"BlendedSizePenalty", "Blended ranking with size penalty"},
        {"SubBenchWeight", "Sub-benchmark weights"},
        {"Instructionset", "Instruction set"},
        {"PenaltyForSize", "Size penalty"},
        {"Winners Points", "Winners' points"},
        {"#Targets", "Targets value"},
        {"AMD64X2", "AMD 64 X2"},
        {"Phenom X2", "AMD 64 X2"},
        {"AMD 64", "Phenom"},
    };
    for (const auto& [workbook, reader] : cases) {
        // The label is searched for with its quotes, and in the core with the tag ends round it,
        // so that only a whole text matches. Without them "AMD 64" would be found inside "AMD 64
        // X2", which is a label readers should see.
        EXPECT_EQ(data.find('"' + workbook + '"'), std::string::npos) << workbook << "\n" << data;
        EXPECT_NE(data.find('"' + reader + '"'), std::string::npos) << reader;
        EXPECT_EQ(core.find('>' + workbook + '<'), std::string::npos) << workbook << "\n" << core;
    }
    EXPECT_NE(core.find(">Blended ranking with size penalty</a>"), std::string::npos) << core;
    EXPECT_NE(core.find(">AMD 64 X2</a>"), std::string::npos);
    EXPECT_NE(data.find("\"headings\":[\"Target\",\"Subbench1\"]"), std::string::npos);
    // Texts are listed in the order of their first use, so the four standing side by side here
    // show the order of the rows.
    EXPECT_NE(data.find("\"AMD 64 X2\",\"Phenom\",\"Sum\",\"Weight\""), std::string::npos)
        << "the weights' rows are the targets', then the sum and the weight";
}

TEST(ReportPageTest, OnlyTheInlineScriptAndStyleAreAllowed) {
    const std::string page = ReportPage(Workspace{}, {{}, ""});
    const size_t policy = page.find("http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; ");
    // The test stops here if the policy is missing, as substr would throw when given npos as its
    // start.
    ASSERT_NE(policy, std::string::npos);
    const std::string meta = page.substr(policy, page.find('>', policy) - policy);
    // One hash is for the script and one for the style. A browser that keeps to the policy applies
    // an inline element only if its bytes give a listed hash, so the hashes have to be made from
    // exactly what the page holds.
    EXPECT_EQ(Count(meta, "'sha256-"), 2u) << meta;
    // This rules out 'unsafe-inline' and 'unsafe-eval', among others, which would widen the policy
    // beyond the two hashed elements.
    EXPECT_EQ(meta.find("unsafe"), std::string::npos) << meta;
    EXPECT_EQ(Count(page, "<script>"), 1u);
    EXPECT_EQ(Count(page, "<style>"), 1u);
    EXPECT_EQ(page.find("src=\""), std::string::npos) << "nothing is loaded from elsewhere";
}

// The chart's colours are the window's, set before the page's own rules so that its dark theme
// can set them anew.
TEST(ReportPageTest, TheStyleGivesTheChartTheColoursOfTheWindowsChartFirst) {
    const std::string page = ReportPage(Workspace{}, {{}, ""});
    const size_t style = page.find("<style>");
    // The first "--ink:" after the style begins marks where the page's own rules start; the
    // chart's colours have to come before it.
    const size_t ownRules = page.find("--ink:", style);
    ASSERT_NE(ownRules, std::string::npos);
    for (size_t at = 0; at < kChartRunColours.size(); ++at) {
        char property[48];
        // Six digits with leading zeros are needed for a CSS colour: a value of 255 must become
        // #0000ff, not #ff. The 48 bytes hold the property even with the longest index and eight
        // hex digits.
        std::snprintf(property, sizeof property, "--run-%zu: #%06x;", at,
                      static_cast<unsigned>(kChartRunColours[at]));
        const size_t found = page.find(property, style);
        // A property that is missing fails here too, because npos is the largest size_t and so is
        // not less than ownRules.
        EXPECT_LT(found, ownRules) << property;
    }
    EXPECT_LT(page.find("--chart-most-series: " + std::to_string(kMostChartSeries) + ";", style), ownRules);
}

TEST(ReportPageTest, PartIdsAreTheSheetNamesInLowerCaseWithHyphens) {
    // A hyphen goes before a capital that follows a small letter, as in "blended-size-penalty".
    // Capitals after a capital or a digit get none, so "AMD64X2" stays in one piece. The page's
    // links use these ids.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Penryn", "penryn"},
        {"AMD64X2", "amd64x2"},
        {"BlendedSizePenalty", "blended-size-penalty"},
        {"Winners", "winners"},
    };
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(PartId(name), id) << name;
    }
}

TEST(PageTablesTest, ATablesRowsEndAtItsLastTextAndItsFactsFollowIt) {
    // Of the five rows four are kept: the last one with a text is Move_C's, even though its figure
    // is empty. The blank row above it stays, because dropping it would move Move_C up against the
    // sheet.
    Table table = testing::MakeTable({{"Move_A", "10"}, {"Move_B", "9"}, {"", ""}, {"Move_C", ""}, {"", ""}});
    SheetFact speedUp;
    speedUp.col = 3;
    speedUp.column.heading = "Speedup over RTL";
    speedUp.value = "2.26";
    const SheetLayout sheet = Sheet("Penryn", table, {"Function Name", "Benchmark", "Label"}, {speedUp});
    const PagePart part = SheetPart(sheet);
    EXPECT_EQ(part.id, "penryn");
    EXPECT_EQ(part.title, "CPU");
    // The test stops here if the number is wrong, since the lines below index into the tables.
    ASSERT_EQ(part.tables.size(), 1u);
    const PageTable& shown = part.tables[0];
    EXPECT_EQ(Texts(shown.headings), (std::vector<std::string>{"Function Name", "Benchmark"}))
        << "a heading past the table's columns is left out";
    EXPECT_EQ(Texts(shown.columns[0]), (std::vector<std::string>{"Move_A", "Move_B", "", "Move_C"}))
        << "a blank row inside the table stays";
    EXPECT_EQ(Texts(shown.columns[1]), (std::vector<std::string>{"10", "9", "", ""}));
    ASSERT_EQ(shown.facts.size(), 1u);
    EXPECT_EQ(shown.facts[0].first, "Speedup over RTL");
    EXPECT_EQ(shown.facts[0].second, "2.26");
}

TEST(PageTablesTest, EveryTableOfTheLayoutIsATableOfThePart) {
    const Table winners = testing::MakeTable({{"Penryn", "Move_A"}, {"Yonah", "Move_B"}});
    const Table points = testing::MakeTable({{"Karin", "94"}});
    SheetLayout sheet = Sheet("Winners", winners, {"Target", "Function Name"});
    // The second table begins further right on the same sheet and has its own headings and rows.
    // Its one row must not be stretched to the two rows of the table beside it, nor the other way
    // round.
    sheet.tables.push_back({4, {{"Author", 22}, {"Points", 10}}, &points, 4});
    const PagePart part = SheetPart(sheet);
    ASSERT_EQ(part.tables.size(), 2u);
    EXPECT_EQ(part.tables[0].rowCount(), 2u);
    EXPECT_EQ(Texts(part.tables[1].headings), (std::vector<std::string>{"Author", "Points"}));
    EXPECT_EQ(Texts(part.tables[1].columns[1]), (std::vector<std::string>{"94"}));
}

TEST(PageTablesTest, TextsThatAreNotUtf8AreShownAsLatin1) {
    // A lone byte F6 is not valid UTF-8, so it is read as Latin-1, where it is U+00F6, and is
    // written as that character's two UTF-8 bytes. The heading goes through the same step, with E9
    // becoming U+00E9.
    const Table table = testing::MakeTable({{"Move_J\xF6rg_1"}});
    const PagePart part = SheetPart(Sheet("Conroe", table, {"Caf\xE9"}));
    EXPECT_EQ(part.tables[0].columns[0].text(0), "Move_J\u00f6rg_1");
    EXPECT_EQ(part.tables[0].headings[0], "Caf\u00e9");
}

TEST(PageTablesTest, ArenaTextsStayWhereTheyAreAcrossBlocks) {
    TextArena arena;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        // The number at the end makes each text different, so a view that came to point at another
        // text of the same letter would be noticed. Together they take over two million bytes.
        texts.push_back(std::string(700, static_cast<char>('a' + i % 26)) + std::to_string(i));
    }
    // The three-mebibyte text goes in the middle, so that small texts are added both before and
    // after it.
    texts.insert(texts.begin() + 1500, std::string(3 << 20, 'x'));  // larger than a block
    std::vector<std::string_view> kept;
    for (const std::string& text : texts) {
        kept.push_back(arena.add(text));
    }
    // The views are compared only after the last text was added. An arena that moved its bytes as
    // it grew would leave the earlier views pointing at freed memory.
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(kept[i], texts[i]) << i;
    }
}

TEST(PageTablesTest, ATableWithoutTextsHasNoRows) {
    // The table has a size but no texts. Its rows all fall away as trailing blank ones, yet both
    // headings stay, so the reader still sees which table is empty.
    const Table empty(2, 5);
    const PagePart part = SheetPart(Sheet("Yonah", empty, {"Function Name", "Benchmark"}));
    ASSERT_EQ(part.tables.size(), 1u);
    EXPECT_EQ(part.tables[0].rowCount(), 0u);
    EXPECT_EQ(part.tables[0].headings.size(), 2u);
}

// A column gives its table's cells from its first row, a figure kept as a number as its text, or
// texts of its own; a text given to a row stands in its place.
TEST(PageTablesTest, AColumnGivesItsTablesCellsOrItsOwnTexts) {
    const Table table =
        testing::MakeTable({{"Name", "Figure"}, {"Move_A", "120"}, {"Move_B", "1.5"}, {"", ""}});
    PageColumn labelled(table, 1, 1, 3);
    // The row to replace is counted from the column's own first row: 2 is the third cell of the
    // column, which is row 3 of the table, the empty one under "1.5".
    labelled.replace(2, "Sum");
    // The columns are copied into the list, so the case of "Sum" also shows that a replaced text
    // goes along with a copy of its column.
    const std::vector<std::pair<PageColumn, std::vector<std::string>>> cases{
        {PageColumn(table, 0, 0, 4), {"Name", "Move_A", "Move_B", ""}},
        {PageColumn(table, 1, 1, 2), {"120", "1.5"}},
        {labelled, {"120", "1.5", "Sum"}},
        {PageColumn(std::vector<std::string_view>{"a", ""}), {"a", ""}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Texts(cases[i].first), cases[i].second) << "case " << i;
    }
}

}  // namespace
}  // namespace tallyforge
