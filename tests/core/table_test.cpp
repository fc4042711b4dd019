// SPDX-License-Identifier: MIT
#include "core/table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/gcc_string_restrict.h"
#include "support/tables.h"

namespace tallyforge {
namespace {

// Column 0 names the row and is kept as text, also a name made of digits; figures elsewhere,
// also those copied between columns, read back as written.
TEST(TableTest, NamesStayTextAndFiguresReadBack) {
    Table table(3, 2);
    // "0250" has to keep its leading zero, so it may not be stored as the number 250. "4711" looks
    // like a figure but is a name, as it stands in column 0.
    const std::vector<std::string_view> row{"4711", "250", "0250"};
    table.setRowCells(0, row);
    table.setCell(0, 1, "12");
    // The target column and row come first, then the source table with its column and row: this
    // copies the figure 250 down one row, and the next call copies the name "12" into a figure
    // column.
    table.copyCell(1, 1, table, 1, 0);
    table.copyCell(2, 1, table, 0, 1);
    EXPECT_EQ(table.name(0), "4711");
    EXPECT_EQ(table.name(1), "12");
    EXPECT_EQ(table.cell(1, 0), "250");
    EXPECT_EQ(table.cell(1, 0).number(), 250u);
    EXPECT_EQ(table.cell(2, 0), "0250");
    EXPECT_EQ(table.cell(1, 1), "250");
    EXPECT_EQ(table.cell(2, 1), "12");
    // The other direction: a figure copied into column 0 becomes a name and must read back as
    // text.
    table.copyCell(0, 1, table, 1, 0);
    EXPECT_EQ(table.name(1), "250");
}

TEST(TableTest, CountsNeverFallBelowOne) {
    // Zero and negative counts are raised to 1, here by the constructor and below by the setters.
    Table table(0, -3);
    EXPECT_EQ(table.colCount(), 1);
    EXPECT_EQ(table.rowCount(), 1);
    table.setColCount(0);
    table.setRowCount(-1);
    EXPECT_EQ(table.colCount(), 1);
    EXPECT_EQ(table.rowCount(), 1);
}

TEST(TableTest, ReadingOutsideTheCountsGivesEmptyText) {
    Table table(2, 2);
    table.setCell(1, 1, "x");
    EXPECT_EQ(table.cell(1, 1), "x");
    // This cell lies within the counts but was never written. The next two lie one past the last
    // column and the last row, and the final one has a negative column; all four read as empty
    // text and none is an error.
    EXPECT_EQ(table.cell(0, 0), "");
    EXPECT_EQ(table.cell(2, 0), "");
    EXPECT_EQ(table.cell(0, 2), "");
    EXPECT_EQ(table.cell(-1, 0), "");
}

TEST(TableTest, LoweringACountHidesCellsAndRaisingItShowsThemAgain) {
    Table table(3, 3);
    table.setCell(2, 2, "corner");
    // The counts only limit what can be read. The stored text stays, which is why the corner comes
    // back below without being written again.
    table.setRowCount(1);
    table.setColCount(1);
    EXPECT_EQ(table.cell(2, 2), "");
    table.setRowCount(3);
    table.setColCount(3);
    EXPECT_EQ(table.cell(2, 2), "corner");
}

TEST(TableTest, CellsWrittenBeyondTheCountsShowWhenTheCountsGrow) {
    Table table;
    table.setCell(4, 5, "later");
    EXPECT_EQ(table.cell(4, 5), "");
    // Columns and rows count from 0, so cell (4, 5) needs 5 columns and 6 rows to show.
    table.setColCount(5);
    table.setRowCount(6);
    EXPECT_EQ(table.cell(4, 5), "later");
}

TEST(TableTest, ClearingEmptiesStoredCellsButKeepsCounts) {
    Table table(3, 3);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            table.setCell(col, row, std::to_string(col) + std::to_string(row));
        }
    }
    table.clearRow(1);
    EXPECT_EQ(table.cell(0, 1), "");
    EXPECT_EQ(table.cell(2, 1), "");
    EXPECT_EQ(table.cell(0, 2), "02");

    // Lowering the count hides rows 1 and 2 while the column is cleared; raising it again shows
    // whether their cells were emptied too.
    table.setRowCount(1);
    table.clearColumn(2);
    table.setRowCount(3);
    EXPECT_EQ(table.cell(2, 2), "") << "hidden rows are cleared too";
    EXPECT_EQ(table.cell(1, 2), "12");

    table.clearAll();
    EXPECT_EQ(table.cell(1, 2), "");
    EXPECT_EQ(table.colCount(), 3);
    EXPECT_EQ(table.rowCount(), 3);
}

TEST(TableTest, ReorderRowsMovesTheFirstColumnsOnly) {
    // The table has 2 columns, but the loop below writes 3, so column 2 holds texts beyond the
    // count.
    Table table(2, 3);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            table.setCell(col, row, std::to_string(col) + std::to_string(row));
        }
    }
    table.setCell(0, 3, "hidden row");
    // Each entry names the old row that moves to that place: the new row 0 gets the old row 2. The
    // last argument limits the move to 2 columns, so column 2 keeps "20", "21" and "22" where they
    // were, and row 3, which the list does not mention, stays put.
    table.reorderRows({2, 0, 1}, 2);
    table.setColCount(3);
    table.setRowCount(4);
    const std::vector<std::vector<std::string>> expected{
        {"02", "12", "20"}, {"00", "10", "21"}, {"01", "11", "22"}, {"hidden row", "", ""}};
    EXPECT_EQ(testing::Cells(table), expected);
}

// Rows taken in any order, repeated or left out, with short, own and shared texts; the copy has
// room for more columns, keeps its texts once the table is gone, and writes without moving them.
TEST(TableTest, WithRowsInOrderCopiesTheRowsAsked) {
    Table table(2, 4);
    table.setCell(0, 0, "a shared function name");
    // Sharing comes after the first name only, so the texts written from here on are not part of
    // the shared block.
    table.shareText();
    table.setCell(1, 0, "7");
    table.setCell(0, 1, "b");
    table.setCell(1, 1, "a long text of its own");
    table.setCell(0, 2, "c");
    table.setColWidth(0, 160);
    // Five rows come out of four: row 0 is taken twice, and row 3, which was never written, gives
    // an empty one. The 4 is room for later columns and does not raise the count, which stays at
    // 2.
    Table copy = table.withRowsInOrder(std::vector<int>{2, 0, 1, 3, 0}, 4);
    // The source is emptied before the copy is read, so any text the copy merely borrowed from the
    // table would show up as wrong.
    table.clearAll();
    EXPECT_EQ(copy.rowCount(), 5);
    EXPECT_EQ(copy.colCount(), 2);
    EXPECT_EQ(copy.colWidth(0), 160);
    copy.setColCount(4);
    copy.setCell(3, 1, "a text written after the copy");
    const std::vector<std::vector<std::string>> expected{
        {"c", "", "", ""},
        {"a shared function name", "7", "", "a text written after the copy"},
        {"b", "a long text of its own", "", ""},
        {"", "", "", ""},
        {"a shared function name", "7", "", ""}};
    EXPECT_EQ(testing::Cells(copy), expected);
}

// Overwritten texts are given up now and then; what the cells hold never changes.
TEST(TableTest, CellsKeepTheirTextsThroughManyOverwrites) {
    Table table(3, 2);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        // The lengths keep changing, with up to 49 dots at the end, so a new text often does not
        // match the length of the one it replaces.
        expected = "text " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '.');
        table.setCell(i % 2, 0, expected);
        // The text is read from the same table it is then written to, so setCell has to cope with
        // a source that lies in its own storage.
        const CellText text = table.cell(i % 2, 0);
        table.setCell(2, 1, text);
        ASSERT_EQ(table.cell(2, 1), expected);
    }
    // The last round is i = 19999, an odd number, so the final text stands in column 1.
    EXPECT_EQ(table.cell(1, 0), expected);
    table.setCell(0, 1, "kept");
    table.setCell(1, 1, table.name(1));
    // Emptying the cell the text came from must not touch the copy made in the line before.
    table.setCell(0, 1, "");
    EXPECT_EQ(table.cell(1, 1), "kept");
    EXPECT_EQ(table.cell(0, 1), "");
}

// Short texts lie in the cells themselves, which move when the table grows: a cell's own text
// written elsewhere must survive that.
TEST(TableTest, ShortCellsWrittenFarAwayKeepTheirText) {
    Table table(2, 1);
    table.setCell(0, 0, "1234567");
    table.setCell(1, 0, "12345678");
    // Column 9 lies far beyond the two columns the table was made with, and the text handed over
    // comes from the table itself.
    table.setCell(9, 0, table.name(0));
    table.setCell(0, 500, table.name(0));
    const CellText figure = table.cell(1, 0);
    // The row is made of texts that still belong to cells of this table, so setRowCells must not
    // lose them while it makes room for row 1000.
    const std::vector<std::string_view> row{table.name(0), figure, "", "ab"};
    table.setRowCells(1000, row);
    table.setColCount(10);
    table.setRowCount(1001);
    EXPECT_EQ(table.cell(9, 0), "1234567");
    EXPECT_EQ(table.cell(0, 500), "1234567");
    std::vector<std::string> written;
    for (int col = 0; col < 4; ++col) {
        written.emplace_back(table.cell(col, 1000));
    }
    EXPECT_EQ(written, (std::vector<std::string>{"1234567", "12345678", "", "ab"}));
}

// Short texts are kept once however many cells hold them, longer ones after their length:
// every length reads back whole, also once rows have moved and the texts were rewritten.
TEST(TableTest, TextsOfEveryLengthReadBackAfterRowsMove) {
    // The lengths come in pairs around powers of two, 7 and 8, 127 and 128, 16383 and 16384, where
    // a limit or the size of a stored length would be likely to change.
    const std::vector<size_t> lengths{1, 7, 8, 127, 128, 16383, 16384, 70000};
    Table table(2, static_cast<int>(lengths.size()));
    for (size_t i = 0; i < lengths.size(); ++i) {
        table.setCell(0, static_cast<int>(i), std::string(lengths[i], static_cast<char>('a' + i)));
        // Only "0", "1" and "2" occur here, so eight rows use three different short texts between
        // them.
        table.setCell(1, static_cast<int>(i), std::to_string(i % 3));
    }
    std::vector<int> reversed(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) {
        // With eight rows, the text of row i moves to row 7 - i, which is where the loop at the
        // end looks for it.
        reversed[i] = static_cast<int>(lengths.size() - 1 - i);
    }
    table.reorderRows(reversed, 2);
    for (size_t i = 0; i < lengths.size(); ++i) {
        const int row = static_cast<int>(lengths.size() - 1 - i);
        // EXPECT_EQ would print both texts on a failure, up to 70000 characters each; this prints
        // the length instead.
        EXPECT_TRUE(table.cell(0, row) == std::string(lengths[i], static_cast<char>('a' + i))) << lengths[i];
        EXPECT_EQ(table.cell(1, row), std::to_string(i % 3));
    }
}

TEST(TableTest, ManyDifferentShortTextsStayApart) {
    // The table has one row, so almost all the texts are written beyond the count and show only
    // once it is raised to 5000.
    Table table(4, 1);
    for (int row = 0; row < 5000; ++row) {
        table.setCell(0, row, std::to_string(row));
        // This column repeats just seven texts, while the other three hold a different text in
        // each row. Mixing up two stored texts would therefore show in one column or the other.
        table.setCell(1, row, std::to_string(row % 7));
        TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
        table.setCell(2, row, "x" + std::to_string(row));
        TALLYFORGE_GCC_STRING_RESTRICT_END
        table.setCell(3, row, std::to_string(100000 + 1799 * row));
    }
    table.setRowCount(5000);
    for (int row = 0; row < 5000; ++row) {
        ASSERT_EQ(table.cell(0, row), std::to_string(row));
        ASSERT_EQ(table.cell(1, row), std::to_string(row % 7));
        TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
        ASSERT_EQ(table.cell(2, row), "x" + std::to_string(row));
        TALLYFORGE_GCC_STRING_RESTRICT_END
        ASSERT_EQ(table.cell(3, row), std::to_string(100000 + 1799 * row));
    }
}

// A shared block outlives the table it came from, and only whole cells of it are held in it.
TEST(TableTest, TablesUsingASharedBlockKeepTheirTexts) {
    Table names(1, 3);
    for (int row = 0; row < 3; ++row) {
        names.setCell(0, row, "function name " + std::to_string(row));
    }
    names.shareText();
    // The copy is made after sharing, so it can hold the names in the same block as the table it
    // came from.
    Table copy = names;
    Table user(2, 3);
    user.useTextOf(names);
    user.setCell(0, 0, names.name(2));
    // Cutting off the first 9 characters leaves "name 1", which is only a part of a shared cell
    // and so has to be kept as a text of the user's own.
    user.setCell(1, 0, names.name(1).substr(9));
    user.setCell(0, 1, "a text of its own");
    user.copyCell(1, 1, names, 0, 0);
    // Writing and reordering in the copy must not show in the other tables that use the block.
    copy.setCell(0, 1, "another function");
    copy.reorderRows({2, 1, 0}, 1);
    // From here on the names are gone from their own table, and the copy and the user still have
    // to read them.
    names.clearAll();

    Table other(1, 1);
    other.setCell(0, 0, "a name in another block");
    other.shareText();
    // Turning to a second block must not lose the texts still held in the first: cell (0, 0) goes
    // on reading "function name 2".
    user.useTextOf(other);
    user.setCell(0, 2, other.name(0));
    other.clearAll();

    EXPECT_EQ(testing::Cells(user),
              (std::vector<std::vector<std::string>>{{"function name 2", "name 1"},
                                                     {"a text of its own", "function name 0"},
                                                     {"a name in another block", ""}}));
    EXPECT_EQ(testing::Cells(copy), (std::vector<std::vector<std::string>>{
                                        {"function name 2"}, {"another function"}, {"function name 0"}}));
}

TEST(TableTest, ATableOfShortTextsIsNotBlank) {
    Table table;
    EXPECT_TRUE(table.isBlank());
    table.setCell(3, 3, "7");
    EXPECT_FALSE(table.isBlank());
    // Blank means that no cell holds text, not that none was ever written, so emptying the only
    // filled cell makes the table blank again.
    table.setCell(3, 3, "");
    EXPECT_TRUE(table.isBlank());
}

TEST(TableTest, ColumnWidthsDefaultTo64) {
    Table table(3, 1);
    table.setColWidth(1, 160);
    EXPECT_EQ(table.colWidth(0), Table::kDefaultColumnWidth);
    EXPECT_EQ(table.colWidth(1), 160);
    // Column 7 lies outside the three columns and still answers with the default width.
    EXPECT_EQ(table.colWidth(7), Table::kDefaultColumnWidth);
}

}  // namespace
}  // namespace tallyforge
