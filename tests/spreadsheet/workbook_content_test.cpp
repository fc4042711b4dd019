// SPDX-License-Identifier: MIT
#include "spreadsheet/workbook_content.h"

#include <climits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/gcc_string_restrict.h"
#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

// The rows forEachRow visits, each as "row: col=text col=text".
std::vector<std::string> VisitedRows(const SheetContent& sheet, int firstRow = 1, int lastRow = INT_MAX) {
    std::vector<std::string> rows;
    sheet.forEachRow(
        [&rows](int row, std::span<const CellView> cells) {
            std::string line = std::to_string(row) + ":";
            for (const CellView& cell : cells) {
                TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
                line += " " + std::to_string(cell.col) + "=" + std::string(cell.text);
                TALLYFORGE_GCC_STRING_RESTRICT_END
            }
            rows.push_back(line);
        },
        firstRow, lastRow);
    return rows;
}

// A table's texts are read when the sheet is finished, within the counts it had when it was put
// in; what was set on its cells after it stands in for its text.
TEST(SheetContentTest, ATableIsReadWhenTheSheetIsFinished) {
    Table table = testing::MakeTable({{"a", "b"}, {"c", "d"}});
    SheetContent sheet;
    sheet.setText(2, 2, "before the table");
    sheet.addTable(2, 2, table);
    sheet.setText(3, 3, "after the table");
    table.setCell(0, 0, "changed since");
    table.setCell(2, 0, "beyond the counts");
    table.setRowCount(3);
    table.setCell(0, 2, "beyond the counts");
    sheet.finish();
    EXPECT_EQ(VisitedRows(sheet),
              (std::vector<std::string>{"2: 2=changed since 3=b", "3: 2=c 3=after the table"}));
    EXPECT_EQ(sheet.lastRow(), 3);
}

// The rows the writers are given: in order, each cell once by column, a later table over an
// earlier one, a cell that only has a style too, and nothing for a cell emptied by a later text.
TEST(SheetContentTest, RowsComeInOrderWithOneCellAColumn) {
    const Table first = testing::MakeTable({{"1", "2", "3"}, {"4", "", "6"}});
    const Table second = testing::MakeTable({{"x"}});
    SheetContent sheet;
    sheet.setText(9, 1, "last");
    sheet.addTable(4, 2, first);
    sheet.addTable(4, 3, second);
    sheet.change(5, 1).setBold();
    sheet.setText(5, 4, "");
    sheet.setText(1, 5, "title");
    sheet.setText(1, 5, "the title");
    sheet.finish();

    EXPECT_EQ(VisitedRows(sheet),
              (std::vector<std::string>{"1: 5=the title", "4: 2=1 3=x 4=3", "5: 1= 2=4", "9: 1=last"}));
    EXPECT_EQ(VisitedRows(sheet, 5, 8), (std::vector<std::string>{"5: 1= 2=4"}));
    EXPECT_EQ(sheet.records().size(), 4u) << "one record a cell that was set";
    EXPECT_EQ(sheet.lastRow(), 9);
}

TEST(SheetContentTest, OnlyTheProgramsOwnNumberFormsAreNumbers) {
    SheetContent sheet;
    sheet.decimalSeparator = ',';
    const std::vector<std::string> texts{"12", "-3", "2,26", "2.26", "2,5", "007", "+1", "1e3"};
    for (size_t i = 0; i < texts.size(); ++i) {
        sheet.setText(1, static_cast<int>(i) + 1, texts[i]);
    }
    sheet.finish();
    std::vector<int> decimals;
    for (const StoredCell& record : sheet.records()) {
        const CellView cell = sheet.view(record);
        decimals.push_back(cell.number ? cell.number->decimals : -1);
    }
    EXPECT_EQ(decimals, (std::vector<int>{0, 0, 2, -1, -1, -1, -1, -1}));
}

// The default style with each number format comes first, so that a table's cells need no look-up,
// then each other format once, in the order of the sheets and their cells.
TEST(CellFormatsTest, TheDefaultsComeFirstThenEachOtherFormatOnce) {
    std::vector<SheetContent> sheets(2);
    sheets[0].setText(1, 1, "bold");
    sheets[0].change(1, 1).setBold();
    sheets[0].setText(1, 2, "12.50");
    sheets[0].change(1, 2).setBold();
    sheets[0].setText(1, 3, "12.50");
    sheets[1].setText(2, 1, "also bold");
    sheets[1].change(2, 1).setBold();
    sheets[1].change(2, 2).setFillColour(8);
    for (SheetContent& sheet : sheets) {
        sheet.finish();
    }

    const CellFormats formats(sheets, 100, "an .xls file");
    ASSERT_EQ(formats.all().size(), size_t{kNumberFormatCount} + 3);
    for (int numberFormat = 0; numberFormat < kNumberFormatCount; ++numberFormat) {
        EXPECT_EQ(formats.all()[numberFormat], (CellFormat{CellStyle{}, numberFormat}));
    }
    const auto indexOf = [&](const SheetContent& sheet, size_t record) {
        return formats.indexOf(sheet.view(sheet.records()[record]));
    };
    EXPECT_EQ(indexOf(sheets[0], 0), kNumberFormatCount);
    EXPECT_EQ(indexOf(sheets[0], 1), kNumberFormatCount + 1);
    EXPECT_EQ(formats.all()[kNumberFormatCount + 1], (CellFormat{CellStyle{.bold = true}, 2}));
    EXPECT_EQ(indexOf(sheets[0], 2), 2) << "a number of the default style";
    EXPECT_EQ(indexOf(sheets[1], 0), kNumberFormatCount);
    EXPECT_EQ(indexOf(sheets[1], 1), kNumberFormatCount + 2);

    EXPECT_THROW_MSG(CellFormats(sheets, size_t{kNumberFormatCount} + 2, "an .xls file"),
                     "The workbook has more different cell formats than an .xls file can hold");
}

TEST(WorkbookContentTest, CellsColumnsAndCountsAreNamedAsMessagesAndTheApplicationNameThem) {
    struct Case {
        int row;
        int col;
        const char* reference;
    };
    const Case cells[] = {{1, 1, "A1"},
                          {5, 4, "D5"},
                          {9, 26, "Z9"},
                          {1, 27, "AA1"},
                          {2, 52, "AZ2"},
                          {3, 53, "BA3"},
                          {7, 702, "ZZ7"},
                          {1, 703, "AAA1"},
                          {65536, 256, "IV65536"},
                          {1048576, 16384, "XFD1048576"}};
    for (const Case& c : cells) {
        EXPECT_EQ(CellReference(c.row, c.col), c.reference);
    }
    EXPECT_EQ(CellName(4, 2), "(row 4, column 2)");
    const std::pair<size_t, const char*> counts[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {65536, "65,536"}, {1234567, "1,234,567"}};
    for (const auto& [count, text] : counts) {
        EXPECT_EQ(WithThousandsSeparators(count), text);
    }
    EXPECT_EQ((std::vector<int>{NumberFormatId(0), NumberFormatId(1), NumberFormatId(2), NumberFormatId(3),
                                NumberFormatId(4)}),
              (std::vector<int>{0, 1, 2, kFirstCustomNumberFormat, kFirstCustomNumberFormat + 1}));
    EXPECT_EQ(DecimalFormatCode(3), "0.000");
}

}  // namespace
}  // namespace tallyforge
