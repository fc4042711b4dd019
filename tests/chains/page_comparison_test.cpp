// SPDX-License-Identifier: MIT
#include "report/page_comparison.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chains/command_chains.h"
#include "chains/compare_rounds.h"
#include "core/provenance.h"
#include "loading/load_all.h"
#include "report/report_page.h"
#include "scoring/round_comparison.h"
#include "support/page_data_block.h"
#include "support/scripted_interaction.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::DataBlock;
using testing::TestData;
using Rows = std::vector<std::vector<std::string>>;
using Facts = std::vector<std::pair<std::string, std::string>>;

// A fixed time, so that two pages made from equal workspaces can be compared byte for byte.
constexpr const char* kMadeAt = "2027-01-03 12:00 UTC";

// The later round of tests/data/compare/<later>, loaded, scored and compared with <earlier>.
Workspace ComparedRound(const std::string& earlier, const std::string& later) {
    Workspace workspace;
    workspace.settings.resultFolder = TestData("compare/" + later);
    testing::ScriptedInteraction interaction;
    LoadAll(workspace, interaction, testing::kLocale);
    // Ranking has to come before the comparison: results that change afterwards make a comparison
    // out of date, and the page then leaves it out.
    RankAndGivePoints(workspace, interaction, testing::kLocale);
    CompareWithEarlierRound(workspace, TestData("compare/" + earlier), kDefaultNoisePercent, interaction,
                            testing::kLocale);
    return workspace;
}

// Copies the table's texts row by row in table order, so that a whole table can be checked in one
// EXPECT_EQ that covers the order as well.
Rows RowsOf(const PageTable& table) {
    Rows rows(table.rowCount());
    for (size_t row = 0; row < rows.size(); ++row) {
        rows[row] = table.rowTexts(row);
    }
    return rows;
}

// Keeps the facts in their order as plain pairs; the tests below pick some of them by position.
Facts FactsOf(const PageTable& table) {
    Facts facts;
    for (const auto& [label, value] : table.facts) {
        facts.emplace_back(label, value);
    }
    return facts;
}

std::string Page(const Workspace& workspace) {
    return ReportPage(workspace, {{}, kMadeAt});
}

// "Move", 1.3 to 1.4. Speed-ups over each round's RTL function (1200 and 1320 on Penryn); the
// geometric mean of 1.3, 1.01 and 1.1 is 1.1304.
TEST(PageComparisonTest, ThePartGivesEveryRankingsChangesAndCountsByHand) {
    const Workspace workspace = ComparedRound("move_old", "move_new");
    const PagePart part = ComparisonPart(*workspace.comparison);
    EXPECT_EQ(part.id, "comparison");
    EXPECT_EQ(part.title, "Move 1.3 -> 1.4");
    // The winners and the points, then Penryn, Conroe and both blended rankings.
    ASSERT_EQ(part.tables.size(), 6u);

    // After name and status come rank, figure and speed-up of the old round, the same three of the
    // new one, and the change. Move_MVN_IA32_1 went from 2000 to 2600, so 30.00, and its speed-ups
    // are 2000/1200 = 1.67 and 2600/1320 = 1.97. Move_KRT_IA32_1 lost its first rank, but its own
    // figure moved by 1.00%, inside the band of 2.00%, so it counts as unchanged. A renamed
    // function shows both figures and no change.
    const PageTable& penryn = part.tables[2];
    EXPECT_EQ(
        RowsOf(penryn),
        (Rows{
            {"Move_MVN_IA32_1", "improved", "2", "2000", "1.67", "1", "2600", "1.97", "30.00"},
            {"Move_RTL_IA32", "improved", "5", "1200", "1.00", "5", "1320", "1.00", "10.00"},
            {"Move_KRT_IA32_1", "~", "1", "2400", "2.00", "2", "2424", "1.84", "1.00"},
            {"Move_Joh_IA32_1", "renamed from Move_JOH_IA32_1", "3", "1800", "1.50", "3", "1750", "1.33", ""},
            {"Move_AB_IA32_1", "new", "", "", "", "4", "1400", "1.06", ""},
            {"Move_DKC_IA32_1", "gone", "4", "1500", "1.25", "", "", "", ""},
        }));
    // The six rows are each counted once: 2 improved, 1 unchanged, 1 new, 1 gone and 1 renamed.
    // The RTL function is among the improved and in the mean as well, and its 10.00% is beyond the
    // band, hence the drift.
    EXPECT_EQ(FactsOf(penryn), (Facts{{"Ranking", "Penryn"},
                                      {"Improved", "2"},
                                      {"Worse", "0"},
                                      {"Unchanged", "1"},
                                      {"New", "1"},
                                      {"Gone", "1"},
                                      {"Renamed", "1"},
                                      {"RTL Change %", "10.00"},
                                      {"RTL Drift", "yes"},
                                      {"Geometric Mean", "1.1304"}}));
    // Conroe has no improved function, so the one that got worse heads the table: 1800 against
    // 2000 is -10.00%.
    EXPECT_EQ(RowsOf(part.tables[3])[0], (std::vector<std::string>{"Move_KRT_IA32_1", "worse", "1", "2000",
                                                                   "2.00", "2", "1800", "1.78", "-10.00"}));
    // Position 8 is the drift fact, in the same order as Penryn's facts above.
    EXPECT_EQ(FactsOf(part.tables[3])[8], (std::pair<std::string, std::string>{"RTL Drift", "no"}));
    EXPECT_EQ(FactsOf(part.tables[5])[0],
              (std::pair<std::string, std::string>{"Ranking", "Blended Size Penalty"}));

    // The changed winners and points first, in their order; the noise band and both folders'
    // names.
    const Rows winners = RowsOf(part.tables[0]);
    // Ten of the sixteen targets changed winner, which puts the first unchanged one at row 10. A
    // target with no winner in either round counts as unchanged.
    ASSERT_EQ(winners.size(), 16u);
    EXPECT_EQ(winners[0], (std::vector<std::string>{"Penryn", "Move_KRT_IA32_1", "Move_MVN_IA32_1", "yes"}));
    EXPECT_EQ(winners[9], (std::vector<std::string>{"SSSE3", "Move_KRT_IA32_1", "Move_MVN_IA32_1", "yes"}));
    EXPECT_EQ(winners[10], (std::vector<std::string>{"Northwood", "", "", "no"}));
    EXPECT_EQ(winners[15], (std::vector<std::string>{"Pascal", "", "", "no"}));
    // The columns are old points, new points and their difference, so 14 to 114 gives 100. A row
    // with a difference of 0 is kept here, unlike in the page's core.
    EXPECT_EQ(RowsOf(part.tables[1]), (Rows{{"Mai Vinh", "14", "114", "100"},
                                            {"Kari Tamm", "114", "14", "-100"},
                                            {"Ana Berg", "0", "14", "14"},
                                            {"Dana Kovac", "14", "0", "-14"},
                                            {"Jon Holm", "14", "14", "0"}}));
    EXPECT_EQ(FactsOf(part.tables[0]),
              (Facts{{"Noise Band %", "2.00"}, {"Old Folder", "move_old"}, {"New Folder", "move_new"}}));
    // The band and the folder names stand with the winners and are not repeated here.
    EXPECT_TRUE(FactsOf(part.tables[1]).empty());
}

// Any other challenge: a smaller figure is better, so a smaller one is an improvement.
TEST(PageComparisonTest, ASmallerFigureImprovesAnotherChallenge) {
    const Workspace workspace = ComparedRound("fill_old", "fill_new");
    const PagePart part = ComparisonPart(*workspace.comparison);
    ASSERT_GE(part.tables.size(), 3u);
    const Rows penryn = RowsOf(part.tables[2]);
    ASSERT_GE(penryn.size(), 2u);
    // The change is taken against the old figure with its sign turned: (120 - 90) / 120 is 25.00%.
    // The speed-up is the RTL figure divided by the function's, 400/120 = 3.33 and then 360/90 =
    // 4.00.
    EXPECT_EQ(penryn[0], (std::vector<std::string>{"Fill_MVN_IA32_1", "improved", "2", "120", "3.33", "1",
                                                   "90", "4.00", "25.00"}));
    // 100 to 110 is 10% more, so -10.00 and worse, and the speed-up falls from 400/100 = 4.00 to
    // 360/110 = 3.27.
    EXPECT_EQ(penryn[1], (std::vector<std::string>{"Fill_KRT_IA32_1", "worse", "1", "100", "4.00", "2", "110",
                                                   "3.27", "-10.00"}));
}

// The script-free core tells the comparison in short, its texts escaped.
TEST(PageComparisonTest, TheCoreSumsTheComparisonUp) {
    const std::string core = testing::Core(Page(ComparedRound("move_old", "move_new")));
    // Each pair is a label for the failure message and the exact HTML to find, so a change to the
    // markup or the wording has to be made here as well.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"the link's anchor", "<h3 id=\"comparison\">Comparison</h3>"},
        {"both folders and the band",
         "This round, in move_new, beside the earlier round in move_old. A positive change is an "
         "improvement; "
         "one within the noise band of 2.00% is shown as &quot;~&quot;."},
        {"an RTL function beyond the band",
         "<p class=\"warning\">Penryn: the RTL function changed by 10.00%, beyond the noise band"},
        {"a changed winner", "<td>Conroe</td><td>Move_KRT_IA32_1</td><td>Move_MVN_IA32_1</td><td>yes</td>"},
        {"changed points",
         "<td>Dana Kovac</td><td class=\"number\">14</td><td class=\"number\">0</td><td "
         "class=\"number\">-14</td>"},
        {"a ranking's counts",
         "<td>Conroe</td><td class=\"number\">0</td><td class=\"number\">1</td><td class=\"number\">2</td>"},
    };
    for (const auto& [what, html] : cases) {
        EXPECT_NE(core.find(html), std::string::npos) << what << "\n" << core;
    }
    // The core lists less than the tables do: the warning appears for a drifting RTL function, and
    // the rows for winners and points that changed.
    EXPECT_EQ(core.find("<p class=\"warning\">Conroe"), std::string::npos)
        << "Conroe's RTL stayed in the band";
    EXPECT_EQ(core.find("<td>Northwood</td><td></td>"), std::string::npos) << "only changed winners";
    EXPECT_EQ(core.find("<td>Jon Holm</td><td class=\"number\">14</td><td class=\"number\">14</td>"),
              std::string::npos)
        << "only changed points";
    // The link's target is the id of the heading looked for in the first case; the two have to
    // stay the same.
    EXPECT_NE(core.find("<a href=\"#comparison\">Comparison</a>"), std::string::npos);
}

// A comparison made before this round's results last changed is left out, and the page is then
// the page of the round alone, byte for byte.
TEST(PageComparisonTest, AComparisonNoLongerCurrentIsLeftOut) {
    // Each change is applied to a copy of a workspace with a current comparison. The first two
    // bring back the same results from the same folder, so being current depends on whether
    // results were made again, not on whether their values differ.
    const std::vector<std::pair<std::string, std::function<void(Workspace&)>>> cases{
        {"the folder loaded again",
         [](Workspace& workspace) {
             testing::ScriptedInteraction interaction;
             LoadAll(workspace, interaction, testing::kLocale);
             RankAndGivePoints(workspace, interaction, testing::kLocale);
         }},
        {"ranked again",
         [](Workspace& workspace) {
             testing::ScriptedInteraction interaction;
             RankAndGivePoints(workspace, interaction, testing::kLocale);
         }},
        {"a file loaded into the tables",
         [](Workspace& workspace) { MarkChanged(workspace, Result::Tables); }},
        {"points computed and then left unfinished",
         [](Workspace& workspace) { MarkStarted(workspace, Result::Points); }},
    };
    const Workspace compared = ComparedRound("move_old", "move_new");
    // Shows that the comparison is on the page to begin with; without this the checks for its
    // absence below could pass for the wrong reason.
    ASSERT_NE(DataBlock(Page(compared)).find("\"id\":\"comparison\""), std::string::npos);
    for (const auto& [what, change] : cases) {
        Workspace workspace = compared;
        change(workspace);
        // Copied after the change, so that the two workspaces differ in nothing but the comparison
        // and any difference between the pages comes from it.
        Workspace alone = workspace;
        alone.comparison.reset();
        const std::string page = Page(workspace);
        EXPECT_EQ(DataBlock(page).find("\"id\":\"comparison\""), std::string::npos) << what;
        // EXPECT_TRUE on the equality keeps a failure from printing two whole pages.
        EXPECT_TRUE(page == Page(alone)) << what;
    }
}

}  // namespace
}  // namespace tallyforge
