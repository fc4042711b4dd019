// SPDX-License-Identifier: MIT
#include "scoring/points.h"

#include <gtest/gtest.h>

#include "support/gcc_string_restrict.h"
#include "support/tables.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::MakeTable;
using testing::Rows;

// The authors file's list: initials and name of each author, in file order.
std::vector<TAuthor> Authors(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<TAuthor> authors;
    for (const auto& [initials, name] : entries) {
        authors.push_back({initials, name});
    }
    return authors;
}

// Tests write the rankings straight into the workspace instead of running the commands that
// produce them. The constructor marks those inputs computed, so a createSpreadsheets check depends
// on GivePoints alone.
class PointsTest : public ::testing::Test {
protected:
    PointsTest() {
        for (Result input : {Result::Tables, Result::Blended, Result::BlendedSizePenalty, Result::Winners}) {
            MarkComputed(workspace, input);
        }
    }

    void setBlended(const std::vector<std::string>& names) {
        Rows rows;
        for (const auto& name : names) {
            rows.push_back({name});
        }
        workspace.rankings.blended = MakeTable(rows);
    }

    // Winner names of column 1 of the winners table.
    void setWinners(const std::vector<std::string>& names) {
        // Column 0 is filler, as the names are counted from column 1. One row is one win, so a
        // name passed four times scores four wins.
        Rows rows;
        for (const auto& name : names) {
            rows.push_back({"category", name});
        }
        workspace.rankings.winners = MakeTable(rows);
    }

    Workspace workspace;
};

// Points are the targets value plus 10 for each win. KRT has functions worth 9 (SSE2) and 14
// (IA32); the larger counts, and 4 wins make 14 + 40 = 54. MVN gets 16 + 20 = 36. BZS has no
// function in the blended table and so no row, and the RTL win goes to no listed author.
TEST_F(PointsTest, WorkedExample) {
    setBlended({"Move_KRT_SSE2_1", "Move_MVN_Pas_2", "Move_KRT_IA32_3", "Move_RTL_IA32"});
    setWinners({"Move_KRT_SSE2_1", "Move_MVN_Pas_2", "Move_KRT_SSE2_1", "", "Move_KRT_SSE2_1",
                "Move_MVN_Pas_2", "Move_KRT_SSE2_1", "Move_RTL_IA32"});
    GivePoints(workspace, Authors({{"KRT", "Author One"}, {"MVN", "Author Two"}, {"BZS", "Author Three"}}));
    EXPECT_EQ(Cells(workspace.rankings.points),
              (Rows{{"Author One", "14", "4", "54"}, {"Author Two", "16", "2", "36"}}));
    EXPECT_EQ(workspace.rankings.points.colWidth(0), 125);
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(workspace.rankings.points.colWidth(col), 50);
    }
    EXPECT_TRUE(EnabledCommands(workspace).createSpreadsheets);
}

TEST_F(PointsTest, MoreThanThirtyAuthorsCount) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int n = 1; n <= 40; ++n) {
        TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
        entries.emplace_back("A" + std::to_string(n), "Author " + std::to_string(n));
        TALLYFORGE_GCC_STRING_RESTRICT_END
    }
    // Initials must match as a whole: Author 3, with A3, gets no row from the function of A31.
    // Author 40 has no win but is listed for its function, with 10 + 0 points.
    setBlended({"Move_A40_SSE_1", "Move_A31_MMX_1"});
    setWinners({"Move_A31_MMX_1"});
    GivePoints(workspace, Authors(entries));
    EXPECT_EQ(Cells(workspace.rankings.points),
              (Rows{{"Author 31", "12", "1", "22"}, {"Author 40", "10", "0", "10"}}));
}

TEST_F(PointsTest, TargetsValueIsTheLargestOverTheAuthorsFunctions) {
    struct Case {
        std::vector<std::string> functions;
        const char* targets;
    };
    // Pas outranks an SSE in the same name, and IA32Ext must not be taken for the IA32 it begins
    // with, which would give 14 instead of 12. Letter case and the order of the name's parts make
    // no difference. An unknown set is worth 0.
    const Case cases[] = {
        {{"Move_KRT_Pas_SSE_1"}, "16"}, {{"Move_KRT_PAS_1"}, "16"},
        {{"Move_KRT_IA32Ext_1"}, "12"}, {{"Move_KRT_IA32ext_1"}, "12"},
        {{"Move_KRT_IA32_1"}, "14"},    {{"Move_KRT_MMX_1"}, "12"},
        {{"Move_SSE3_KRT_1"}, "6"},     {{"Move_KRT_SSE2_1"}, "9"},
        {{"Move_KRT_SSE_1"}, "10"},     {{"Move_KRT_SSE2_1", "Move_KRT_SSE_1", "Move_KRT_Sse_1"}, "10"},
        {{"Move_KRT_x86_1"}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functions.front());
        setBlended(c.functions);
        GivePoints(workspace, Authors({{"KRT", "Author One"}}));
        EXPECT_EQ(workspace.rankings.points.cell(1, 0), c.targets);
    }
}

// The lower-case function name counts for the entry KRT, while the entry krt matches nothing and
// gets no row. MVN keeps its row with a targets value of 0: 0 + 1 x 10 = 10.
TEST_F(PointsTest, FunctionsBelongToTheFirstAuthorWithTheirInitials) {
    setBlended({"Move_krt_IA32_1", "Move_MVN_x86_1", "Move_RTL_IA32"});
    setWinners({"Move_MVN_x86_1", "Move_krt_IA32_1", "Move_RTL_IA32"});
    GivePoints(workspace,
               Authors({{"krt", "Lower Case"}, {"KRT", "First"}, {"KRT", "Second"}, {"MVN", "Author Four"}}));
    EXPECT_EQ(Cells(workspace.rankings.points),
              (Rows{{"First", "14", "1", "24"}, {"Author Four", "0", "1", "10"}}));
}

// Rows belong to entries of the list, not to names: merging equal or empty names would add up the
// wins of different authors.
TEST_F(PointsTest, EveryAuthorFillsItsOwnRow) {
    setBlended({"Move_KRT_IA32_1", "Move_MVN_Pas_1", "Move_BZS_SSE2_1", "Move_TWF_MMX_1"});
    setWinners({"Move_BZS_SSE2_1", "Move_BZS_SSE2_1", "Move_BZS_SSE2_1", "Move_TWF_MMX_1", "Move_TWF_MMX_1",
                "Move_KRT_IA32_1"});
    GivePoints(workspace, Authors({{"KRT", "Same Name"}, {"MVN", "Same Name"}, {"BZS", ""}, {"TWF", ""}}));
    EXPECT_EQ(Cells(workspace.rankings.points), (Rows{{"", "9", "3", "39"},
                                                      {"", "12", "2", "32"},
                                                      {"Same Name", "14", "1", "24"},
                                                      {"Same Name", "16", "0", "16"}}));
}

// One and Two tie at 24. Both the blended table and the winners have MVN first, so the expected
// order can come from the authors list alone.
TEST_F(PointsTest, EqualPointsKeepTheFileOrder) {
    setBlended({"Move_BZS_Pas_1", "Move_MVN_IA32_1", "Move_KRT_IA32_1"});
    setWinners({"Move_MVN_IA32_1", "Move_KRT_IA32_1"});
    GivePoints(workspace, Authors({{"KRT", "One"}, {"MVN", "Two"}, {"BZS", "Three"}}));
    EXPECT_EQ(Cells(workspace.rankings.points),
              (Rows{{"One", "14", "1", "24"}, {"Two", "14", "1", "24"}, {"Three", "16", "0", "16"}}));
}

TEST_F(PointsTest, WithoutListedAuthorsInTheBlendedTableThePointsTableIsEmptied) {
    for (const std::vector<TAuthor>& authors : {Authors({}), Authors({{"BZS", "Author Three"}})}) {
        SCOPED_TRACE(authors.size());
        setBlended({"Move_KRT_IA32_1"});
        workspace.rankings.points = MakeTable({{"Earlier", "14", "1", "24"}, {"Run", "16", "0", "16"}});
        // The workspace is shared by both rounds, so the mark is taken back here; otherwise the
        // last check could pass on the first round's result.
        MarkEmptied(workspace, Result::Points);
        GivePoints(workspace, authors);
        EXPECT_EQ(Cells(workspace.rankings.points), (Rows{{"", "", "", ""}}));
        // Growing the table again brings back the row that was cut off, which shows that its old
        // text was cleared and not merely hidden.
        workspace.rankings.points.setRowCount(2);
        EXPECT_EQ(Cells(workspace.rankings.points), (Rows{{"", "", "", ""}, {"", "", "", ""}}));
        EXPECT_TRUE(EnabledCommands(workspace).createSpreadsheets);
    }
}

}  // namespace
}  // namespace tallyforge
