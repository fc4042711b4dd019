// SPDX-License-Identifier: MIT
#include "report/page_data.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/page_data_block.h"
#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::Count;

// The page's data as the JSON it stands for.
std::string PageDataJson(const PageHeading& heading, const std::vector<PagePart>& parts) {
    // The sink may be called any number of times, so the pieces are joined before the whole is
    // turned into JSON.
    std::string data;
    WritePageData(heading, parts, [&data](std::string_view bytes) { data += bytes; });
    return testing::DataJson(data);
}

// Every key the page's script reads, in the order they are written.
TEST(PageDataTest, TheDocumentHoldsTheHeadingThePartsAndTheirTables) {
    const Table table = testing::MakeTable({{"Move_KRT_SSE2_1", "95"}, {"Move_RTL_IA32", "120"}});
    // The arena is declared before the part and so is destroyed after it, which matters because a
    // page table's headings are views and not strings of their own.
    TextArena store;
    PagePart part("penryn", "Penryn");
    part.title = "Penryn CPU";
    part.tables.push_back(TablePart(table, {"Function Name", "Benchmark"}, store));
    part.tables[0].facts = {{"Speedup over RTL", "1.26"}};
    part.text = {"a line below"};
    // A part without tables, title or text still has all its keys written, with empty lists and an
    // empty title, so a reader of the data need not ask whether a key is there.
    PagePart chart("speed-versus-size", "Speed Versus Size");
    chart.speedVersusSizeChart = true;

    const std::string json = PageDataJson(
        {"Move", "1.3", "Move", "2026-12-24 12:00 UTC", false, {{"KRT", "Karin"}}}, {part, chart});
    // The whole text is compared, so a key added, dropped or moved fails here. Name cells are
    // numbers into "texts", where 0 is the empty text: [1,2] are the two functions. "textAuthors"
    // runs beside "texts" and points into "authors", with -1 for a text without an author; RTL has
    // no entry among the names given and gets an empty one.
    EXPECT_EQ(json,
              "{\"challengeName\":\"Move\",\"challengeVersion\":\"1.3\",\"folder\":\"Move\","
              "\"madeAt\":\"2026-12-24 12:00 UTC\",\"largerIsBetter\":false,\"parts\":["
              "{\"id\":\"penryn\",\"label\":\"Penryn\",\"title\":\"Penryn CPU\",\"tables\":["
              "{\"headings\":[\"Function "
              "Name\",\"Benchmark\"],\"rows\":2,\"columns\":[{\"t\":[1,2]},{\"n\":[95,120]}],"
              "\"facts\":[[\"Speedup over RTL\",\"1.26\"]]}],\"text\":[\"a line below\"],"
              "\"speedVersusSizeChart\":false},"
              "{\"id\":\"speed-versus-size\",\"label\":\"Speed Versus Size\",\"title\":\"\",\"tables\":[],"
              "\"text\":[],\"speedVersusSizeChart\":true}],"
              "\"texts\":[\"\",\"Move_KRT_SSE2_1\",\"Move_RTL_IA32\"],\"authors\":[\"KRT\",\"RTL\"],"
              "\"textAuthors\":[-1,0,1],\"authorNames\":[\"Karin\",\"\"]}");
}

TEST(PageDataTest, OnlyPlainIntegersBecomeNumbers) {
    // One cell that is no plain integer makes its whole column text: "1" stands below "007", "-0",
    // "1.5" and the sixteen digits and is kept as a text in each of those columns. As numbers,
    // "007" and "-0" would not come back as they were written.
    const Table table =
        testing::MakeTable({{"12", "007", "-0", "1.5", "1234567890123456"}, {"-3", "1", "1", "2", "1"}});
    TextArena store;
    PagePart part("t", "T");
    part.tables.push_back(TablePart(table, {"a", "b", "c", "d", "e"}, store));
    const std::string json = PageDataJson({}, {part});
    EXPECT_NE(
        json.find("\"columns\":[{\"n\":[12,-3]},{\"t\":[1,2]},{\"t\":[3,2]},{\"t\":[4,5]},{\"t\":[6,2]}]"),
        std::string::npos)
        << json;
    // Texts are numbered column by column at their first use: "007" is 1, "1" is 2, "-0" is 3. The
    // third column therefore reads [3,2], using the "1" already numbered in the second.
    EXPECT_NE(json.find("\"texts\":[\"\",\"007\",\"1\",\"-0\",\"1.5\",\"2\",\"1234567890123456\"]"),
              std::string::npos)
        << json;
}

TEST(PageDataTest, EachTextIsKeptOnceWithItsAuthor) {
    const Table table =
        testing::MakeTable({{"Move_KRT_SSE2_1", "Penryn"}, {"Move_IA32_BZS_1"}, {"Move_KRT_SSE2_1"}});
    TextArena store;
    PagePart part("t", "T");
    // Both tables of the part show the same rows, so "Move_KRT_SSE2_1" stands in four cells and
    // must still be written once.
    part.tables = {TablePart(table, {"Name", "Target"}, store), TablePart(table, {"Name", "Target"}, store)};
    PageHeading heading;
    // ZZ writes none of the functions and is left out. KRT is listed twice and its first name
    // holds, and BZS is listed with an empty name, which stays empty.
    heading.authorNames = {{"ZZ", "Zoe"}, {"KRT", "Karin"}, {"KRT", "Second"}, {"BZS", ""}};
    const std::string json = PageDataJson(heading, {part});
    EXPECT_EQ(Count(json, "\"Move_KRT_SSE2_1\""), 1u) << json;
    // The authors are in alphabetical order, not in order of use: KRT comes first in the table but
    // gets number 1 after BZS, so the texts' authors read 1, 0. "Penryn" has no author and gets
    // -1.
    EXPECT_NE(json.find("\"texts\":[\"\",\"Move_KRT_SSE2_1\",\"Move_IA32_BZS_1\",\"Penryn\"],"
                        "\"authors\":[\"BZS\",\"KRT\"],\"textAuthors\":[-1,1,0,-1],"
                        "\"authorNames\":[\"\",\"Karin\"]"),
              std::string::npos)
        << json;
}

TEST(PageDataTest, EmptyCellsOfANumberColumnAreNullAndAColumnWithoutRowsHoldsNoTexts) {
    const Table table = testing::MakeTable({{"3", "", "x"}, {"", "", ""}, {"-4", "", ""}});
    TextArena store;
    PagePart part("t", "T");
    part.tables.push_back(TablePart(table, {"a", "b", "c"}, store));
    // This table has one heading and a column of no rows. Such a column is written as texts,
    // unlike the column b above, whose three empty cells make it a number column of nulls.
    part.tables.push_back(PageTable{{"none"}, {{}}, {}});
    const std::string json = PageDataJson({}, {part});
    EXPECT_NE(
        json.find("\"rows\":3,\"columns\":[{\"n\":[3,null,-4]},{\"n\":[null,null,null]},{\"t\":[1,0,0]}]"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"headings\":[\"none\"],\"rows\":0,\"columns\":[{\"t\":[]}]"), std::string::npos)
        << json;
}

TEST(PageDataTest, IntegersOfEveryWidthAndSignComeBackAsTheyWere) {
    // Fifteen digits still make a number, in either sign. The others lie on both sides of a byte's
    // range (255 and 256), beyond 16 and 32 bits (-65536 and 4294967296), and around an empty
    // cell, which must come back as null and not as 0.
    const std::vector<std::string> figures{"999999999999999", "-999999999999999", "0", "", "-1", "255", "256",
                                           "-65536",          "4294967296",       "7"};
    std::vector<std::vector<std::string>> rows;
    for (size_t row = 0; row < figures.size(); ++row) {
        // Beside them a column in order, which is written as differences.
        rows.push_back({figures[row], std::to_string(1000000 + 3 * row)});
    }
    const Table table = testing::MakeTable(rows);
    TextArena store;
    PagePart part("t", "T");
    part.tables.push_back(TablePart(table, {"a", "b"}, store));
    const std::string json = PageDataJson({}, {part});
    EXPECT_NE(json.find("\"columns\":[{\"n\":[999999999999999,-999999999999999,0,null,-1,255,256,-65536,"
                        "4294967296,7]},{\"n\":[1000000,1000003,1000006,1000009,1000012,1000015,1000018,"
                        "1000021,1000024,1000027]}]"),
              std::string::npos)
        << json;
}

// A ranked table's figures stand in order: as differences they take a byte a row, where their
// values would take three.
TEST(PageDataTest, FiguresInOrderTakeAByteARow) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < 10000; ++row) {
        // From row to row the figure falls by 8, or by 3 where row % 5 returns from 4 to 0, so
        // each difference fits in a byte. The values run from 9000000 down to 8930003 and need
        // three bytes.
        rows.push_back({std::to_string(9000000 - 7 * row - row % 5)});
    }
    const Table table = testing::MakeTable(rows);
    TextArena store;
    PagePart part("t", "T");
    part.tables.push_back(TablePart(table, {"Benchmark"}, store));
    std::string data;
    WritePageData({}, {part}, [&data](std::string_view bytes) { data += bytes; });
    // The length of the head is read from the last four bytes, low byte first. Only two of them
    // are used, which is enough for a head under 65536 bytes. The casts keep a byte of 128 or more
    // from turning negative.
    const size_t end = data.size() - 4;
    const size_t head =
        4 + (static_cast<unsigned char>(data[end]) | static_cast<unsigned char>(data[end + 1]) << 8);
    // What remains beside the head is one byte for each of the 10000 rows and ten more, 10010 in
    // all, where three bytes a row would take over 30000.
    EXPECT_EQ(data.size() - head, 10 + rows.size());
}

// Texts from the input files end up inside the page's <script> element: none may end it or open
// a comment there, wherever it stands in the document.
TEST(PageDataTest, NoTextCanEndTheScriptElementItStandsIn) {
    // Escaping "<", ">" and "&" is enough to break up both the end tag and the comment opening, so
    // the slash, the "!" and the hyphens stay as they are in the expected text.
    const std::string markup = "</script><!--&";
    const Table table = testing::MakeTable({{"Move_" + markup}});
    TextArena store;
    PagePart part(markup, markup);
    part.title = markup;
    part.tables.push_back(TablePart(table, {markup}, store));
    part.tables[0].facts = {{markup, markup}};
    part.text = {markup};
    const std::string json = PageDataJson({markup, markup, markup, markup}, {part});
    EXPECT_EQ(json.find_first_of("<>&"), std::string::npos) << json;
    // The twelve places are the cell, the part's id, label and title, the table's heading, both
    // halves of the fact, the line of text, and the four texts of the page heading. A new text
    // field in the data should be filled here and the count raised with it.
    EXPECT_EQ(Count(json, "\\u003c/script\\u003e\\u003c!--\\u0026"), 12u) << json;
}

}  // namespace
}  // namespace tallyforge
