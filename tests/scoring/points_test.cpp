#include "scoring/points.h"

#include <gtest/gtest.h>

#include "scoring_tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::MakeTable;
using testing::Rows;
using testing::TempFolder;
using testing::VisibleRows;

class PointsTest : public ::testing::Test {
protected:
    void writeAuthors(const std::string& content) {
        workspace.authorsFileName = folder.write("Authors.Ini", content);
    }

    void setBlended(const std::vector<std::string>& names) {
        Rows rows;
        for (const auto& name : names) {
            rows.push_back({name});
        }
        workspace.blended = MakeTable(rows);
    }

    // Winner names of column 1 of the winners table.
    void setWinners(const std::vector<std::string>& names) {
        Rows rows;
        for (const auto& name : names) {
            rows.push_back({"category", name});
        }
        workspace.winners = MakeTable(rows);
    }

    TempFolder folder;
    Workspace workspace;
};

TEST_F(PointsTest, WorkedExample) {
    writeAuthors(
        "[Authors]\r\nInitials1=KRT\r\nName1=Author One\r\nInitials2=MVN\r\nName2=Author Two\r\n"
        "Initials3=BZS\r\nName3=Author Three\r\n");
    setBlended({"Move_KRT_SSE2_1", "Move_MVN_Pas_2", "Move_KRT_IA32_3", "Move_RTL_IA32"});
    setWinners({"Move_KRT_SSE2_1", "Move_MVN_Pas_2", "Move_KRT_SSE2_1", "", "Move_KRT_SSE2_1",
                "Move_MVN_Pas_2", "Move_KRT_SSE2_1", "Move_RTL_IA32"});
    GivePoints(workspace);
    EXPECT_EQ(VisibleRows(workspace.points),
              (Rows{{"Author One", "14", "4", "54"}, {"Author Two", "16", "2", "36"}}));
    EXPECT_EQ(workspace.points.colWidth(0), 125);
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(workspace.points.colWidth(col), 50);
    }
    EXPECT_TRUE(workspace.enabled.createSpreadsheets);
}

TEST_F(PointsTest, AuthorsFileIsReadAsAProfileFile) {
    writeAuthors(
        "; the authors\n[AUTHORS]\ninitials1 = KRT \nNAME1=\"Author One\"\nInitials1=XXX\nInitials2='MVN'\n"
        "Initials4=BZS\nName4=Author Four\n[Other]\nInitials3=TWF\n");
    const std::vector<TAuthor> authors = ReadAuthors(workspace.authorsFileName);
    ASSERT_EQ(authors.size(), 2u);
    EXPECT_EQ(authors[0].Initials, "KRT");
    EXPECT_EQ(authors[0].Name, "Author One");
    EXPECT_EQ(authors[1].Initials, "MVN");
    EXPECT_EQ(authors[1].Name, "");
    EXPECT_TRUE(ReadAuthors(folder.path() + "/missing.ini").empty());
}

TEST_F(PointsTest, MoreThanThirtyAuthorsAreRead) {
    std::string content = "[Authors]\n";
    for (int n = 1; n <= 40; ++n) {
        content += "Initials" + std::to_string(n) + "=A" + std::to_string(n) + "\n";
        content += "Name" + std::to_string(n) + "=Author " + std::to_string(n) + "\n";
    }
    writeAuthors(content);
    setBlended({"Move_A40_SSE_1", "Move_A31_MMX_1"});
    setWinners({"Move_A31_MMX_1"});
    GivePoints(workspace);
    EXPECT_EQ(VisibleRows(workspace.points),
              (Rows{{"Author 31", "12", "1", "22"}, {"Author 40", "10", "0", "10"}}));
}

TEST_F(PointsTest, TargetsValueIsTheLargestOverTheAuthorsFunctions) {
    struct Case {
        std::vector<std::string> functions;
        const char* targets;
    };
    const Case cases[] = {
        {{"Move_KRT_Pas_SSE_1"}, "16"}, {{"Move_KRT_PAS_1"}, "16"},
        {{"Move_KRT_IA32Ext_1"}, "12"}, {{"Move_KRT_IA32ext_1"}, "12"},
        {{"Move_KRT_IA32_1"}, "14"},    {{"Move_KRT_MMX_1"}, "12"},
        {{"Move_SSE3_KRT_1"}, "6"},     {{"Move_KRT_SSE2_1"}, "9"},
        {{"Move_KRT_SSE_1"}, "10"},     {{"Move_KRT_SSE2_1", "Move_KRT_SSE_1", "Move_KRT_Sse_1"}, "10"},
        {{"Move_KRT_x86_1"}, "0"},
    };
    writeAuthors("[Authors]\nInitials1=KRT\nName1=Author One\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functions.front());
        setBlended(c.functions);
        GivePoints(workspace);
        EXPECT_EQ(workspace.points.cell(1, 0), c.targets);
    }
}

TEST_F(PointsTest, FunctionsBelongToTheFirstAuthorWithTheirInitials) {
    writeAuthors(
        "[Authors]\nInitials1=krt\nName1=Lower "
        "Case\nInitials2=KRT\nName2=First\nInitials3=KRT\nName3=Second\n"
        "Initials4=MVN\nName4=Author Four\n");
    setBlended({"Move_krt_IA32_1", "Move_MVN_x86_1", "Move_RTL_IA32"});
    setWinners({"Move_MVN_x86_1", "Move_krt_IA32_1", "Move_RTL_IA32"});
    GivePoints(workspace);
    EXPECT_EQ(VisibleRows(workspace.points),
              (Rows{{"First", "14", "1", "24"}, {"Author Four", "0", "1", "10"}}));
}

TEST_F(PointsTest, EveryAuthorFillsItsOwnRow) {
    writeAuthors(
        "[Authors]\nInitials1=KRT\nName1=Same Name\nInitials2=MVN\nName2=Same Name\nInitials3=BZS\n"
        "Initials4=TWF\nName4=\n");
    setBlended({"Move_KRT_IA32_1", "Move_MVN_Pas_1", "Move_BZS_SSE2_1", "Move_TWF_MMX_1"});
    setWinners({"Move_BZS_SSE2_1", "Move_BZS_SSE2_1", "Move_BZS_SSE2_1", "Move_TWF_MMX_1", "Move_TWF_MMX_1",
                "Move_KRT_IA32_1"});
    GivePoints(workspace);
    EXPECT_EQ(VisibleRows(workspace.points), (Rows{{"", "9", "3", "39"},
                                                   {"", "12", "2", "32"},
                                                   {"Same Name", "14", "1", "24"},
                                                   {"Same Name", "16", "0", "16"}}));
}

TEST_F(PointsTest, EqualPointsKeepTheFileOrder) {
    writeAuthors(
        "[Authors]\nInitials1=KRT\nName1=One\nInitials2=MVN\nName2=Two\nInitials3=BZS\nName3=Three\n");
    setBlended({"Move_BZS_Pas_1", "Move_MVN_IA32_1", "Move_KRT_IA32_1"});
    setWinners({"Move_MVN_IA32_1", "Move_KRT_IA32_1"});
    GivePoints(workspace);
    EXPECT_EQ(VisibleRows(workspace.points),
              (Rows{{"One", "14", "1", "24"}, {"Two", "14", "1", "24"}, {"Three", "16", "0", "16"}}));
}

TEST_F(PointsTest, WithoutListedAuthorsInTheBlendedTableThePointsTableIsEmptied) {
    const std::string noSection = "[Other]\nInitials1=KRT\n";
    const std::string nobodyInBlended = "[Authors]\nInitials1=BZS\nName1=Author Three\n";
    for (const std::string* content : {&noSection, &nobodyInBlended}) {
        SCOPED_TRACE(*content);
        writeAuthors(*content);
        setBlended({"Move_KRT_IA32_1"});
        workspace.points = MakeTable({{"Earlier", "14", "1", "24"}, {"Run", "16", "0", "16"}});
        workspace.enabled.createSpreadsheets = false;
        GivePoints(workspace);
        EXPECT_EQ(VisibleRows(workspace.points), (Rows{{"", "", "", ""}}));
        workspace.points.setRowCount(2);
        EXPECT_EQ(VisibleRows(workspace.points), (Rows{{"", "", "", ""}, {"", "", "", ""}}));
        EXPECT_TRUE(workspace.enabled.createSpreadsheets);
    }
    workspace.authorsFileName = folder.path() + "/missing.ini";
    workspace.points = MakeTable({{"Earlier", "14", "1", "24"}});
    GivePoints(workspace);
    EXPECT_EQ(VisibleRows(workspace.points), (Rows{{"", "", "", ""}}));
}

}  // namespace
}  // namespace tallyforge
