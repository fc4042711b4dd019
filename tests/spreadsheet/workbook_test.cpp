// SPDX-License-Identifier: MIT
#include "spreadsheet/workbook_formats.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <span>

#include <gtest/gtest.h>

#include "core/paths.h"
#include "core/text.h"
#include "spreadsheet/workbook_readback.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::ReadBack;
using testing::ReadCell;
using testing::ReadWorkbook;
using testing::TempFolder;
using namespace std::string_literals;

// Writes workbooks through the Workbook operations, saves them in both formats and compares what
// an independent reader finds with what was put in. Each test runs once for .xls and once for
// .xlsx, on a fixture that holds a fresh folder and an empty workbook; most go through
// saveAndRead, which saves, reads back and fails on a complaint from the reader. Sheets, rows and
// columns count from 1. Other tests make a save fail, by overlong texts, a file size limit or
// permissions, and check the message, the files left in the folder and whether the same workbook
// can be saved afterwards.
std::string FormatName(const ::testing::TestParamInfo<WorkbookFormat>& info) {
    return info.param == WorkbookFormat::Xls ? "Xls" : "Xlsx";
}

// Writes through the Workbook operations, saves into a fresh folder and reads the file back
// with the independent reader, which must have nothing to complain about.
class WorkbookTest : public ::testing::TestWithParam<WorkbookFormat> {
protected:
    bool isXls() const { return GetParam() == WorkbookFormat::Xls; }
    // The same path on every call, so a second save within a test replaces the file of the first;
    // the loops over cases and separators count on that.
    std::string path() const { return JoinPath(folder.path(), isXls() ? "Book.xls" : "Book.xlsx"); }
    // The size of the format's default font: Arial 10 in .xls, the library's Calibri 11 in .xlsx.
    int defaultPoints() const { return isXls() ? 10 : 11; }

    // The checks here are EXPECT, not ASSERT: a complaint of the reader marks the test as failed,
    // yet the cells are still returned and the caller's own checks run too. An exception from save
    // passes through to the test.
    ReadWorkbook saveAndRead() {
        workbook->save(path());
        ReadWorkbook read = ReadBack(path(), GetParam());
        EXPECT_EQ(read.log, std::vector<std::string>{});
        EXPECT_EQ(read.problems, std::vector<std::string>{});
        return read;
    }

    // Directory order is unspecified, so callers compare the result with no name or one name; a
    // test that expects several would have to sort them. Subfolders are listed by name but not
    // entered.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Declared before the workbook, so it is destroyed after it: members go in reverse order.
    TempFolder folder;
    // Tests that loop over cases assign a new workbook here, because texts and styles of an
    // earlier case would otherwise stay in it and be saved again.
    std::unique_ptr<Workbook> workbook = MakeWorkbook(GetParam());
};

TEST_P(WorkbookTest, SheetsKeepTheirNamesInTabOrder) {
    // Eight names for nine sheets: the last one keeps its default, Sheet9. The lone byte E9 is no
    // valid UTF-8, so it counts as Latin-1 and comes back as C3 A9, while the name with CE A9 is
    // already UTF-8 and stays as it is. Sheet_x0041_ must not come back as SheetA.
    const std::vector<std::string> names{"Penryn",  "Northwood", "Sheet_x0041_", "Sheet\xEF\xBF\xBF",
                                         "AMD64X2", "Caf\xE9",   "\xCE\xA9mega", "BlendedSizePenalty"};
    for (size_t i = 0; i < names.size(); ++i) {
        workbook->setSheetName(static_cast<int>(i + 1), names[i]);
    }
    const ReadWorkbook read = saveAndRead();
    const std::vector<std::string> expected{"Penryn",  "Northwood",   "Sheet_x0041_", "Sheet\xEF\xBF\xBF",
                                            "AMD64X2", "Caf\xC3\xA9", "\xCE\xA9mega", "BlendedSizePenalty",
                                            "Sheet9"};
    EXPECT_EQ(read.sheetNames, expected);
}

TEST_P(WorkbookTest, CellTextsStayTextAtTheirPlaces) {
    struct Case {
        const char* name;
        int sheet, row, col;
        std::string bytes;
        std::string expected;
    };
    // The two spellings of Café must read the same: a trailing E9 byte cannot be UTF-8 and is
    // converted, C3 A9 is UTF-8 already. Texts with a NUL carry the s suffix, since a plain
    // literal would end at the NUL when turned into a string. The control characters are split
    // over several literals because "\x01b" would be read as one hexadecimal escape that takes in
    // the b. Row 65536, column 256 exists in both formats.
    const Case cases[] = {
        {"leading zeros", 1, 4, 3, "007", "007"},
        {"exponent", 1, 5, 2, "1E5", "1E5"},
        {"formula-like", 2, 1, 1, "=1+1", "=1+1"},
        {"blanks kept", 2, 2, 1, "  spaced  ", "  spaced  "},
        {"Latin-1 byte", 3, 1, 1, "Caf\xE9", "Caf\xC3\xA9"},
        {"UTF-8 within Latin-1", 3, 2, 1, "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"UTF-8 beyond Latin-1", 3, 3, 1, "\xCE\xA9 \xE2\x89\x88 1", "\xCE\xA9 \xE2\x89\x88 1"},
        {"surrogate pair", 3, 4, 1, "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
        {"last cell of an .xls sheet", 9, 65536, 256, "corner", "corner"},
        // Characters XML cannot hold, and texts that look like OOXML's escapes for them.
        {"NUL inside a name", 5, 1, 1, "Move\0_KRT_SSE2"s, "Move\0_KRT_SSE2"s},
        {"NUL first", 5, 2, 1, "\0CPU : Intel"s, "\0CPU : Intel"s},
        {"control characters", 5, 3, 1,
         "a\x01"
         "b\x1F"
         "c\x7F",
         "a\x01"
         "b\x1F"
         "c\x7F"},
        {"tab, line feed, carriage return", 5, 4, 1, "a\tb\nc\rd\r\n", "a\tb\nc\rd\r\n"},
        {"U+FFFE and U+FFFF", 5, 5, 1, "\xEF\xBF\xBE|\xEF\xBF\xBF", "\xEF\xBF\xBE|\xEF\xBF\xBF"},
        {"a literal escape", 5, 6, 1, "Move_x0041_", "Move_x0041_"},
        {"literal escapes back to back", 5, 7, 1, "_x0041_x005f_", "_x0041_x005f_"},
        {"escape-like text before a control character", 5, 8, 1, "_x1234\x01", "_x1234\x01"},
        {"texts that are no escape", 5, 9, 1, "_X0041_ _x12_ _x00G1_ _x", "_X0041_ _x12_ _x00G1_ _x"},
    };
    for (const Case& c : cases) {
        workbook->setCell(c.sheet, c.row, c.col, c.bytes);
    }
    // No case uses column 1 of rows 6 and 7 on sheet 1, so these writes show on their own that a
    // later text replaces an earlier one and that an empty text makes no cell.
    workbook->setCell(1, 6, 1, "replaced");
    workbook->setCell(1, 6, 1, "final");
    workbook->setCell(1, 7, 1, "");
    const ReadWorkbook read = saveAndRead();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadCell cell = read.cell(c.sheet, c.row, c.col);
        EXPECT_EQ(cell.type, "text");
        EXPECT_EQ(cell.text, c.expected);
    }
    EXPECT_EQ(read.cell(1, 6, 1).text, "final");
    EXPECT_EQ(read.cell(1, 7, 1).type, "none");  // an empty text leaves the cell empty
}

// A text in a form the program writes numbers in becomes a number that the readers show as
// the same text (with their own decimal point); any other text stays text as it was.
TEST_P(WorkbookTest, NumbersInTheProgramsFormsBecomeNumbersEverythingElseStaysText) {
    struct Case {
        const char* name;
        std::string text;
        const char* type;  // as the readers see the cell
        std::string shown;
    };
    // Whole numbers become numbers within the signed 32-bit range, so 2147483647 does and
    // 2147483648 stays text. Ratios with two or nine decimals do up to fifteen digits, the number
    // a double is sure to keep: 1234567890123.45 has 13 + 2 = 15 and becomes a number,
    // 12345678901234.56 has 16 and stays text. Forms whose look a number would lose, such as 0150,
    // +5 or -0, stay text as well.
    const Case pointCases[] = {
        {"integer", "1234", "number", "1234"},
        {"zero", "0", "number", "0"},
        {"negative", "-17", "number", "-17"},
        {"largest 32-bit integer", "2147483647", "number", "2147483647"},
        {"smallest 32-bit integer", "-2147483648", "number", "-2147483648"},
        {"past 32 bits", "2147483648", "text", "2147483648"},
        {"below 32 bits", "-2147483649", "text", "-2147483649"},
        {"ratio", "12.50", "number", "12.50"},
        {"negative ratio", "-0.25", "number", "-0.25"},
        {"zero ratio", "0.00", "number", "0.00"},
        {"large ratio", "9876543.21", "number", "9876543.21"},
        {"nine decimals", "1.123456789", "number", "1.123456789"},
        {"fifteen digits", "1234567890123.45", "number", "1234567890123.45"},
        {"sixteen digits", "12345678901234.56", "text", "12345678901234.56"},
        {"one decimal", "1.5", "text", "1.5"},
        {"negative zero", "-0", "text", "-0"},
        {"negative zero ratio", "-0.00", "text", "-0.00"},
        {"leading zero", "0150", "text", "0150"},
        {"leading zero of a ratio", "01.50", "text", "01.50"},
        {"plus sign", "+5", "text", "+5"},
        {"leading blank", " 5", "text", " 5"},
        {"trailing blank", "5 ", "text", "5 "},
        {"exponent", "1.234568E+007", "text", "1.234568E+007"},
        {"lower-case exponent", "1e5", "text", "1e5"},
        {"the other separator", "12,50", "text", "12,50"},
        {"no integer part", ".50", "text", ".50"},
        {"no decimals", "12.", "text", "12."},
        {"a size with a unit", "1x", "text", "1x"},
        {"a name", "Move_KRT_SSE2_a", "text", "Move_KRT_SSE2_a"},
        {"a lone minus", "-", "text", "-"},
    };
    // The separator given to MakeWorkbook decides alone: with a comma 12,50 is the number and
    // 12.50 the text, the reverse of the cases above. The number still reads back as 12.50, as the
    // file stores a value and not the comma.
    const Case commaCases[] = {
        {"ratio with a comma", "12,50", "number", "12.50"},
        {"negative ratio with a comma", "-1,75", "number", "-1.75"},
        {"integer", "42", "number", "42"},
        {"the other separator", "12.50", "text", "12.50"},
    };
    // The span lets one loop walk two arrays of different lengths. It only points at them, so the
    // arrays must outlive it.
    struct Book {
        char separator;
        std::span<const Case> cases;
    };
    for (const Book& book : {Book{'.', pointCases}, Book{',', commaCases}}) {
        SCOPED_TRACE(std::string("separator ") + book.separator);
        // The separator is fixed when the workbook is made, so each needs a new one. This also
        // keeps the thirty rows of the first book from showing up below the four of the second.
        workbook = MakeWorkbook(GetParam(), book.separator);
        int row = 1;
        for (const Case& c : book.cases) {
            workbook->setCell(2, row, 2, c.text);
            // The row moves on only here, after both cells of the case are written; the reading
            // loop below counts the same way, so the order of the cases ties each text to its row.
            workbook->setBold(2, row++, 3);  // a styled cell beside, to mix the formats
        }
        const ReadWorkbook read = saveAndRead();
        row = 1;
        for (const Case& c : book.cases) {
            SCOPED_TRACE(c.name);
            const ReadCell cell = read.cell(2, row++, 2);
            EXPECT_EQ(cell.type, c.type);
            EXPECT_EQ(cell.text, c.shown);
        }
    }
}

// A number keeps the style of its cell, and a styled number keeps its number format.
TEST_P(WorkbookTest, NumbersKeepTheirStyles) {
    workbook->setCell(9, 4, 4, "12.50");
    // Palette index 4 reads back as 00FF00, and index 8, used further down, as 00FFFF.
    workbook->setFillColour(9, 4, 4, 4);
    workbook->setThinBorder(9, 4, 4);
    workbook->setCell(9, 4, 5, "3");
    workbook->setBold(9, 4, 5);
    workbook->setFontSize(9, 4, 5, 16);
    const ReadWorkbook read = saveAndRead();
    const ReadCell ratio = read.cell(9, 4, 4);
    EXPECT_EQ(ratio.type, "number");
    EXPECT_EQ(ratio.text, "12.50");
    EXPECT_EQ(ratio.fill, "00FF00");
    EXPECT_EQ(ratio.borders, "thin,thin,thin,thin");
    const ReadCell integer = read.cell(9, 4, 5);
    EXPECT_EQ(integer.type, "number");
    EXPECT_EQ(integer.text, "3");
    EXPECT_TRUE(integer.bold);
    EXPECT_EQ(integer.points, 16);
}

TEST_P(WorkbookTest, FrozenRowsStayInView) {
    workbook->freezeRows(1, 3);
    workbook->freezeRows(9, 1);
    // The second call for sheet 9 replaces the first: 3 rows are frozen, not 1 + 3.
    workbook->freezeRows(9, 3);
    workbook->setCell(1, 10, 1, "below");
    // The highest count allowed is one less than the rows of the sheet, 65535 in .xls and 1048575
    // in .xlsx, so at least one row is left to scroll.
    EXPECT_THROW_MSG(workbook->freezeRows(2, -1),
                     "Frozen rows -1 is outside 0 to " + std::to_string((isXls() ? 65536 : 1048576) - 1));
    const ReadWorkbook read = saveAndRead();
    // The reader lists every sheet, with 0 where nothing is frozen. Sheet 2 is among these, so the
    // refused call must have left no trace.
    const std::map<int, int> expected{{1, 3}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 3}};
    EXPECT_EQ(read.frozenRows, expected);
}

// A table put in whole reads as its cells put one by one would: other changes to its cells,
// before and after, count in the order made.
TEST_P(WorkbookTest, ATablePutInWholeCombinesWithTheCellsAroundAndOnIt) {
    // Three columns and two rows. Table cells are given column first and from 0, unlike the
    // workbook's row first and from 1: with the table at row 4, column 2, its cell (1, 0) lands at
    // row 4 + 0, column 2 + 1 = 3. Column 3 of the table is past its count and would land in
    // column 5.
    Table table(3, 2);
    table.setCell(0, 0, "Name_\xE9");
    table.setCell(1, 0, "12.50");
    table.setCell(2, 0, "replaced later");
    table.setCell(0, 1, "overwritten by the table");
    table.setCell(1, 1, "");
    table.setCell(2, 1, "7");
    table.setCell(3, 1, "beyond the counts");
    workbook->setCell(3, 5, 1, "written before the table");
    workbook->setBold(3, 5, 1);
    workbook->setCell(3, 4, 1, "beside the table");
    workbook->setCell(3, 4, 2, "written before, under the table");
    // Covers rows 4 to 5, columns 2 to 4. The cells in column 1 lie beside it and must survive,
    // while the earlier text at row 4, column 2 lies under it and must give way to the table's.
    workbook->setTable(3, 4, 2, table);
    workbook->setCell(3, 4, 4, "written after the table");
    // The table's text here is empty, so the fill alone makes the cell exist; it reads back as a
    // blank with a colour.
    workbook->setFillColour(3, 5, 3, 8);
    workbook->setCell(3, 5, 4, "");
    Table overlapping(1, 1);
    overlapping.setCell(0, 0, "a later table");
    // Covers a single cell, row 5, column 2. The first table's other cells must stay, so a later
    // table replaces only where it lies.
    workbook->setTable(3, 5, 2, overlapping);
    const ReadWorkbook read = saveAndRead();
    EXPECT_EQ(read.cell(3, 4, 1).text, "beside the table");
    EXPECT_EQ(read.cell(3, 4, 2).text, "Name_\xC3\xA9");
    EXPECT_EQ(read.cell(3, 4, 3).type, "number");
    EXPECT_EQ(read.cell(3, 4, 3).text, "12.50");
    EXPECT_EQ(read.cell(3, 4, 4).text, "written after the table");
    EXPECT_EQ(read.cell(3, 5, 1).text, "written before the table");
    EXPECT_EQ(read.cell(3, 5, 2).text, "a later table");
    const ReadCell filled = read.cell(3, 5, 3);
    EXPECT_EQ(filled.type, "blank");
    EXPECT_EQ(filled.fill, "00FFFF");
    EXPECT_EQ(read.cell(3, 5, 4).type, "none") << "an empty text after the table empties its cell";
    EXPECT_EQ(read.cell(3, 5, 5).type, "none") << "cells beyond the counts stay out";
    // Four cells in row 4 and columns 1 to 3 of row 5 make seven. The total catches stray cells
    // that no check above looks at.
    EXPECT_EQ(read.cells.size(), 7u);
}

// Two tables side by side on the same rows, their texts Latin-1: each is converted to UTF-8 for
// the row, and the texts of the first table stay whole while the second's are added.
TEST_P(WorkbookTest, LatinTextsOfTablesSideBySideReadBackWhole) {
    Table left(1, 1);
    left.setCell(0, 0, "caf\xE9");
    Table right(8, 1);
    for (int col = 0; col < 8; ++col) {
        // E9 followed by a digit is no valid UTF-8, so each text must be converted and grows from
        // 3 bytes to 4; eight of them give the row's converted texts reason to grow after the left
        // table's text was added.
        right.setCell(col, 0, "n\xE9" + std::to_string(col));
    }
    workbook->setTable(1, 4, 1, left);
    workbook->setTable(1, 4, 2, right);
    const ReadWorkbook read = saveAndRead();
    EXPECT_EQ(read.cell(1, 4, 1).text, "caf\xC3\xA9");
    for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(read.cell(1, 4, col + 2).text, "n\xC3\xA9" + std::to_string(col));
    }
}

// The file descriptors the test process holds open.
size_t OpenFileCount() {
    // Listing the folder opens a descriptor of its own, which is counted as well. That adds the
    // same one to each result, so two counts can be compared, but a single count is one too high.
    // The path exists on Linux.
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

// A .xlsx cell holds 32767 characters as written, each "_xHHHH_" escape seven of them: a text
// that then no longer fits fails the save instead of being cut, and leaves no file open.
TEST_P(WorkbookTest, TextsThatOutgrowTheXlsxLimitWhenEscapedFailTheSave) {
    // As written, the first text takes 32760 + 7 = 32767 characters and just fits; the second
    // takes 32762 + 7 = 32769. Unescaped, the second has only 32763, so the plain limit on cell
    // texts does not catch it.
    const std::string fits = std::string(32760, 'x') + "\x01";
    const std::string outgrows = std::string(32762, 'x') + "\x01";
    workbook->setCell(1, 1, 1, fits);
    workbook->setCell(1, 2, 1, outgrows);
    // An .xls file holds control characters as they are, without escapes, so both texts fit there
    // and must come back whole.
    if (isXls()) {
        const ReadWorkbook read = saveAndRead();
        EXPECT_EQ(read.cell(1, 1, 1).text, fits);
        EXPECT_EQ(read.cell(1, 2, 1).text, outgrows);
        return;
    }
    const size_t openFiles = OpenFileCount();
    EXPECT_THROW_MSG(workbook->save(path()),
                     "Cannot write the workbook " + path() +
                         ": the text for cell (row 2, column 1) of worksheet 'Sheet1' "
                         "is longer than 32767 characters with its control characters "
                         "written as _xHHHH_");
    EXPECT_EQ(OpenFileCount(), openFiles);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{});
    // The failed save must leave the workbook usable: once the overlong text is gone, the same
    // object saves and the text that just fits reads back.
    workbook->setCell(1, 2, 1, "");
    EXPECT_EQ(saveAndRead().cell(1, 1, 1).text, fits);
}

// A cell holds 32,767 UTF-16 code units of the text as it is decoded. A text over that fails the
// save before anything is written, naming the sheet and the cell, wherever the text came from;
// a text that a later one replaces is not written, so it cannot fail.
TEST_P(WorkbookTest, TextsOverTheCellLimitFailTheSaveNamingTheCell) {
    const std::string tooLong(40000, 'x');
    // These bytes are no valid UTF-8, so each counts as one Latin-1 character: 32768, one over the
    // limit.
    std::string latin1(32768, '\xE9');
    std::string surrogatePairs;
    // Each of these characters takes two UTF-16 code units, so 16384 of them make 32768, one over
    // the limit although the number of characters is half of it.
    for (int i = 0; i < 16384; ++i) {
        surrogatePairs += "\xF0\x9F\x98\x80";
    }
    std::string twoBytesEach;
    // 40000 bytes but only 20000 code units, so this text must pass; a limit that counted bytes
    // would refuse it.
    for (int i = 0; i < 20000; ++i) {
        twoBytesEach += "\xC3\xA9";
    }
    struct Case {
        const char* name;
        std::string text;
        std::function<void(Workbook&, const Table&)> write;
        std::string where;  // empty when the text fits
        std::string length;
    };
    // The table puts its text at E6 of the sheet named Points.
    const auto asCell = [](Workbook& book, const Table& table) {
        // The table starts at row 4, column 4, so its cell (1, 2) lands at row 4 + 2 = 6, column 4
        // + 1 = 5, which is E6. The next line writes the same text there once more, as a cell of
        // its own.
        book.setTable(2, 4, 4, table);
        book.setCell(2, 6, 5, std::string(table.cell(1, 2)));
    };
    const auto inTable = [](Workbook& book, const Table& table) { book.setTable(2, 4, 4, table); };
    // Holds no text, yet covers the cell it is put on. The cases capture it and inTable by
    // reference, so both must stay declared before the array and live as long as it.
    const Table later(1, 1);
    const Case cases[] = {
        {"a text of a cell", tooLong, asCell, "sheet Points, cell E6", "40,000"},
        {"a table cell", tooLong, inTable, "sheet Points, cell E6", "40,000"},
        {"a table cell under a style", tooLong,
         [&](Workbook& book, const Table& table) {
             // The fill comes before the table and the border after it, so the overlong text lies
             // between two changes of style to its cell and must still be found.
             book.setFillColour(2, 6, 5, 4);
             inTable(book, table);
             book.setThinBorder(2, 6, 5);
         },
         "sheet Points, cell E6", "40,000"},
        {"Latin-1 bytes, one character each", latin1, inTable, "sheet Points, cell E6", "32,768"},
        {"surrogate pairs, two characters each", surrogatePairs, asCell, "sheet Points, cell E6", "32,768"},
        {"as long as a cell holds", std::string(32767, 'x'), inTable, "", ""},
        {"40,000 bytes of 20,000 characters", twoBytesEach, inTable, "", ""},
        {"a table cell that a later text replaces", tooLong,
         [&](Workbook& book, const Table& table) {
             inTable(book, table);
             book.setCell(2, 6, 5, "later");
         },
         "", ""},
        {"a table cell that a later table covers", tooLong,
         [&](Workbook& book, const Table& table) {
             inTable(book, table);
             book.setTable(2, 6, 5, later);
         },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workbook = MakeWorkbook(GetParam());
        workbook->setSheetName(2, "Points");
        Table table(2, 3);
        table.setCell(0, 0, "Name");
        table.setCell(1, 2, c.text);
        if (c.where.empty()) {
            c.write(*workbook, table);
            EXPECT_EQ(saveAndRead().cell(2, 4, 4).text, "Name");
            // The cases that fail expect an empty folder, so the file of a case that fits must go
            // before the next one runs.
            std::filesystem::remove(path());
            continue;
        }
        // Writing and saving are one step here, so the macro sees the exception with its message
        // and the place it names.
        const auto writeAndSave = [&] {
            c.write(*workbook, table);
            workbook->save(path());
        };
        EXPECT_THROW_AT(writeAndSave(),
                        "The text is " + c.length + " characters long, over the 32,767 a cell holds",
                        c.where);
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{});
    }
}

// Also the .xlsx writer's temporary files of the sheets that hold nothing.
TEST_P(WorkbookTest, ASaveLeavesNoFileOpen) {
    workbook->setCell(1, 1, 1, "only the first sheet holds a cell");
    // Counted with the workbook already filled, so only descriptors that save opens and does not
    // close can make the two counts differ.
    const size_t openFiles = OpenFileCount();
    workbook->save(path());
    EXPECT_EQ(OpenFileCount(), openFiles);
}

TEST_P(WorkbookTest, StylesCombineOnOneCell) {
    struct Case {
        const char* name;
        bool bold;
        int points;  // 0 for the default size
        int paletteIndex;
        bool border;
        const char* text;
        ReadCell expected;
    };
    const std::string noLines = "none,none,none,none";
    const std::string thinLines = "thin,thin,thin,thin";
    // The two formats differ in their default size, so cases that set no size expect 10 or 11
    // points depending on the format under test.
    const int plain = defaultPoints();
    const Case cases[] = {
        {"plain", false, 0, 0, false, "a", {"text", false, plain, "-", noLines, "a"}},
        {"bold", true, 0, 0, false, "b", {"text", true, plain, "-", noLines, "b"}},
        {"16 points", false, 16, 0, false, "c", {"text", false, 16, "-", noLines, "c"}},
        {"bold title of 16 points",
         true,
         16,
         0,
         false,
         "Blended",
         {"text", true, 16, "-", noLines, "Blended"}},
        {"winners fill", false, 0, 8, false, "d", {"text", false, plain, "00FFFF", noLines, "d"}},
        {"points fill", false, 0, 4, false, "e", {"text", false, plain, "00FF00", noLines, "e"}},
        {"border", false, 0, 0, true, "f", {"text", false, plain, "-", thinLines, "f"}},
        {"bold heading in the winners block",
         true,
         0,
         8,
         true,
         "Target",
         {"text", true, plain, "00FFFF", thinLines, "Target"}},
        {"empty cell of the points block",
         false,
         0,
         4,
         true,
         "",
         {"blank", false, plain, "00FF00", thinLines, ""}},
    };
    int row = 1;
    for (const Case& c : cases) {
        // Each case has its own row in column 3. For the last one the empty text makes no cell;
        // its fill and border do, which is why it is expected as a blank and not as missing.
        workbook->setCell(9, row, 3, c.text);
        if (c.bold) {
            workbook->setBold(9, row, 3);
        }
        // The setter takes 1 to 409, so the 0 that means default must not reach it. The same goes
        // for the fill below, whose palette starts at 1.
        if (c.points != 0) {
            workbook->setFontSize(9, row, 3, c.points);
        }
        if (c.paletteIndex != 0) {
            workbook->setFillColour(9, row, 3, c.paletteIndex);
        }
        if (c.border) {
            workbook->setThinBorder(9, row, 3);
        }
        ++row;
    }
    const ReadWorkbook read = saveAndRead();
    row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadCell cell = read.cell(9, row++, 3);
        EXPECT_EQ(cell.type, c.expected.type);
        EXPECT_EQ(cell.bold, c.expected.bold);
        EXPECT_EQ(cell.points, c.expected.points);
        EXPECT_EQ(cell.fill, c.expected.fill);
        EXPECT_EQ(cell.borders, c.expected.borders);
        EXPECT_EQ(cell.text, c.expected.text);
    }
}

// The layout comes back to cells it wrote before (the speed-up block, the coloured blocks):
// every change to a cell counts, in the order made, whatever was written in between.
TEST_P(WorkbookTest, ChangesToACellCombineInAnyOrder) {
    // Bold comes first, on a cell without a text. The text and two fills follow with other cells
    // in between: the bold must outlast the text, and of the fills 4 and 8 the later one must win.
    workbook->setBold(2, 5, 2);
    workbook->setCell(2, 9, 9, "after");
    workbook->setCell(2, 5, 2, "late text");
    workbook->setCell(2, 1, 1, "cleared later");
    workbook->setCell(2, 7, 1, "kept");
    workbook->setFillColour(2, 5, 2, 4);
    workbook->setCell(2, 1, 1, "");
    workbook->setFontSize(2, 7, 1, 16);
    workbook->setFillColour(2, 5, 2, 8);
    workbook->setBold(2, 3, 3);
    // An empty text takes away the text, not the style: this bold cell stays as a blank, while the
    // unstyled cell at row 1, column 1 disappears.
    workbook->setCell(2, 3, 3, "");

    const ReadWorkbook read = saveAndRead();
    const ReadCell late = read.cell(2, 5, 2);
    EXPECT_EQ(late.text, "late text");
    EXPECT_TRUE(late.bold);
    EXPECT_EQ(late.fill, "00FFFF");
    EXPECT_EQ(read.cell(2, 7, 1).points, 16);
    EXPECT_EQ(read.cell(2, 7, 1).text, "kept");
    EXPECT_EQ(read.cell(2, 1, 1).type, "none");
    EXPECT_EQ(read.cell(2, 3, 3).type, "blank");
    EXPECT_TRUE(read.cell(2, 3, 3).bold);
    EXPECT_EQ(read.cell(2, 9, 9).text, "after");
    // The cells at (5, 2), (7, 1), (3, 3) and (9, 9) remain; the one cleared at (1, 1) must not be
    // counted.
    EXPECT_EQ(read.cells.size(), 4u);
}

TEST_P(WorkbookTest, ColumnWidthsAreInCharacters) {
    const std::map<std::pair<int, int>, int> widths{{{1, 1}, 27},  {{1, 2}, 12}, {{1, 9}, 18},
                                                    {{8, 11}, 20}, {{9, 4}, 1},  {{9, 256}, 255}};
    for (const auto& [place, width] : widths) {
        workbook->setColumnWidth(place.first, place.second, width);
    }
    // Replaces the 12 set in the loop. The map still says 12, so the check below makes an
    // exception for this column.
    workbook->setColumnWidth(1, 2, 10);
    const ReadWorkbook read = saveAndRead();
    // The reader lists only columns that were given a width. If the numbers differ the test stops
    // here, before looking up a column that is missing.
    ASSERT_EQ(read.widths.size(), widths.size());
    for (const auto& [place, width] : widths) {
        SCOPED_TRACE("sheet " + std::to_string(place.first) + " column " + std::to_string(place.second));
        const int expected = place == std::pair{1, 2} ? 10 : width;
        // Files keep widths in fractions of a character, so a whole number may come back slightly
        // off.
        EXPECT_NEAR(read.widths.at(place), expected, 0.02);
    }
}

// Enough distinct texts to continue the shared strings over many records, texts longer than
// one record in both encodings, and a file over several FAT sectors; rows are written from
// the last to the first.
TEST_P(WorkbookTest, LargeSheetReadsBackIntact) {
    constexpr int kRows = 20000;
    auto texts = [](int row) {
        return std::array<std::string, 3>{"Function_" + std::to_string(row) + "_\xE9", "12.50",
                                          "\xCE\xA9" + std::to_string(row)};
    };
    for (int row = kRows; row >= 1; --row) {
        const auto rowTexts = texts(row);
        for (int col = 1; col <= 3; ++col) {
            workbook->setCell(4, row, col, rowTexts[col - 1]);
        }
    }
    // 20000 bytes in the one-byte encoding, and 9000 × 2 = 18000 bytes for the wide text below.
    // Each is more than the 8224 bytes an .xls record holds, so it must continue in further
    // records, yet both stay under the 32767 characters of a cell.
    const std::string longLatin1(20000, '\xE9');
    std::string longWide;
    for (int i = 0; i < 9000; ++i) {
        longWide += "\xCE\xA9";
    }
    workbook->setCell(4, kRows + 1, 1, longLatin1);
    workbook->setCell(4, kRows + 1, 2, longWide);

    const ReadWorkbook read = saveAndRead();
    // A FAT sector of 512 bytes has 128 entries, each for one sector of 512 bytes, so it covers
    // 65536 bytes. A larger .xls file needs a second one; for .xlsx it is enough that the file is
    // not empty.
    EXPECT_GT(std::filesystem::file_size(path()), isXls() ? 128u * 512u : 0u);
    size_t mismatches = 0;
    for (int row = 1; row <= kRows; ++row) {
        const auto rowTexts = texts(row);
        for (int col = 1; col <= 3; ++col) {
            const ReadCell cell = read.cell(4, row, col);
            if (cell.type != (col == 2 ? "number" : "text") || cell.text != ToUtf8(rowTexts[col - 1])) {
                ADD_FAILURE() << "row " << row << " column " << col << ": " << cell.type << " " << cell.text;
                // Stops at the fifth mismatch, as a broken writer could otherwise report up to
                // 60000 cells.
                if (++mismatches == 5) {
                    return;
                }
            }
        }
    }
    EXPECT_EQ(read.cell(4, kRows + 1, 1).text, ToUtf8(longLatin1));
    EXPECT_EQ(read.cell(4, kRows + 1, 2).text, longWide);
    EXPECT_EQ(read.cells.size(), 3u * kRows + 2);
}

// The sheets are prepared in parallel and written in order: one thread writes the same bytes,
// also when a sheet's XML goes to the compressor in many pieces.
TEST_P(WorkbookTest, OneThreadWritesTheSameBytes) {
    Table table(4, 30000);
    for (int row = 0; row < table.rowCount(); ++row) {
        // The views point into strings that live only until this statement ends, so they are valid
        // during the call and not after it.
        table.setRowCells(
            row, std::array<std::string_view, 4>{"Function_" + std::to_string(row), std::to_string(row),
                                                 std::to_string(row % 97) + ".25", "text"});
    }
    for (int sheet = 1; sheet <= Workbook::kSheetCount; ++sheet) {
        // The first row differs by sheet, from 4 on sheet 1 to 12 on sheet 9, so sheets written in
        // the wrong order would not go unnoticed among equal contents.
        workbook->setTable(sheet, sheet + 3, 1, table);
        workbook->freezeRows(sheet, 3);
    }
    workbook->save(path());
    // Read into memory now, since the second save goes to the same path and replaces the file.
    const std::string parallel = testing::ReadFile(path());
    ASSERT_EQ(setenv("TALLYFORGE_THREADS", "1", 1), 0);
    workbook->save(path());
    // Taken back before the checks, so that later tests in this process do not run on one thread.
    unsetenv("TALLYFORGE_THREADS");
    EXPECT_GT(parallel.size(), 1u << 20);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files, each over a megabyte,
    // when they differ.
    EXPECT_TRUE(testing::ReadFile(path()) == parallel) << "the file differs when written on one thread";
}

// Lets writes fail past `bytes` bytes, as on a full disk, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error instead, so this must come before the limit is
        // lowered.
        m_savedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit goes down. An unprivileged process may raise it again up to the hard
        // limit, but could not raise a lowered hard limit, and the destructor would fail to
        // restore it.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, the reverse of the constructor, so the signal is
        // never deadly while the low limit holds. Both apply to the whole process, so an instance
        // should live only around the save it is meant for.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    sighandler_t m_savedHandler;
};

TEST_P(WorkbookTest, FailedSaveLeavesTheExistingFileUntouched) {
    const std::string existing = "an earlier workbook";
    folder.write(std::filesystem::path(path()).filename().string(), existing);
    // Enough rows for the file to outgrow the 1024 bytes allowed below in either format.
    for (int row = 1; row <= 2000; ++row) {
        workbook->setCell(1, row, 1, "row " + std::to_string(row));
    }
    {
        // The block ends the limit right after the failed save, because the last save of this test
        // must be able to write the whole file.
        const FileSizeLimit limit(1024);
        EXPECT_THROW_MSG(workbook->save(path()),
                         "Cannot write the workbook " + path() + ": the file could not be written in full");
    }
    EXPECT_EQ(testing::ReadFile(path()), existing);
    // Just the earlier file: whatever the failed save had begun to write must be gone from the
    // folder.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{std::filesystem::path(path()).filename().string()});

    const ReadWorkbook read = saveAndRead();
    EXPECT_EQ(read.cell(1, 2000, 1).text, "row 2000");
}

TEST_P(WorkbookTest, SaveFailuresNameTheirReason) {
    const std::string inMissingFolder = JoinPath(JoinPath(folder.path(), "no such folder"), "Book.xls");
    const std::string onAFolder = JoinPath(folder.path(), "Results");
    // A folder now has the very name the second save is given, so the path exists but cannot be
    // replaced by a file.
    std::filesystem::create_directory(onAFolder);
    workbook->setCell(1, 1, 1, "x");
    EXPECT_THROW_MSG(workbook->save(inMissingFolder),
                     "Cannot write the workbook " + inMissingFolder + ": the folder does not exist");
    EXPECT_THROW_MSG(workbook->save(onAFolder),
                     "Cannot write the workbook " + onAFolder + ": a folder has that name");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"Results"});
    EXPECT_TRUE(std::filesystem::is_empty(onAFolder));
}

TEST_P(WorkbookTest, AReadOnlyWorkbookIsNotReplaced) {
    namespace fs = std::filesystem;
    const std::string target = path();
    folder.write(fs::path(target).filename().string(), "read-only");
    // The folder is open to everyone, so an unprivileged user could create files there or put
    // another in the place of this one. The refusal must therefore come from the permissions of
    // the file itself.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    workbook->setCell(1, 1, 1, "x");
    // Root may write to read-only files, so the save has to run without privileges to be refused.
    // The lambda answers with a bool: false when the save succeeds or fails with another message.
    EXPECT_TRUE(testing::HoldsUnprivileged([this, &target] {
        try {
            workbook->save(target);
            return false;
        } catch (const Error& error) {
            return error.message() ==
                   "Cannot write the workbook " + target + ": the file cannot be written to";
        }
    }));
    EXPECT_EQ(testing::ReadFile(target), "read-only");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{fs::path(target).filename().string()});
}

TEST_P(WorkbookTest, RefusesCellsOutsideTheFormatsSheet) {
    const int rows = isXls() ? 65536 : 1048576;
    const int columns = isXls() ? 256 : 16384;
    const std::string limits = " is outside the worksheet: rows 1 to " + std::to_string(rows) +
                               ", columns 1 to " + std::to_string(columns);
    const std::string lastRow = std::to_string(rows + 1);
    const std::string lastColumn = std::to_string(columns + 1);
    // Each call breaks one bound by one: the row above the last, the column above the last, row 0,
    // column 0, and for widths the column above the last. Different setters are used, so each must
    // check the place itself.
    EXPECT_THROW_MSG(workbook->setCell(1, rows + 1, 1, "x"), "Cell (row " + lastRow + ", column 1)" + limits);
    EXPECT_THROW_MSG(workbook->setBold(2, 1, columns + 1),
                     "Cell (row 1, column " + lastColumn + ")" + limits);
    EXPECT_THROW_MSG(workbook->setFillColour(3, 0, 1, 8), "Cell (row 0, column 1)" + limits);
    EXPECT_THROW_MSG(workbook->setThinBorder(4, 1, 0), "Cell (row 1, column 0)" + limits);
    EXPECT_THROW_MSG(workbook->setColumnWidth(5, columns + 1, 10),
                     "Column " + lastColumn + " is outside 1 to " + std::to_string(columns));
}

TEST_P(WorkbookTest, RefusesWhatNoWorkbookHolds) {
    EXPECT_THROW_MSG(workbook->setCell(10, 1, 1, "x"), "Worksheet 10 is outside 1 to 9");
    EXPECT_THROW_MSG(workbook->setSheetName(0, "Zero"), "Worksheet 0 is outside 1 to 9");
    EXPECT_THROW_MSG(workbook->setFontSize(1, 1, 1, 0), "Font size 0 is outside 1 to 409");
    EXPECT_THROW_MSG(workbook->setFillColour(1, 1, 1, 57), "Palette index 57 is outside 1 to 56");
    EXPECT_THROW_MSG(workbook->setColumnWidth(1, 1, 256), "Column width 256 is outside 1 to 255");

    struct NameCase {
        std::string name;
        std::string problem;
    };
    // Gives sheet 1 a name of its own, which the case WINNERS then clashes with.
    workbook->setSheetName(1, "Winners");
    // Names are compared without regard to case, also with the defaults of sheets never named:
    // sheet3 clashes with Sheet3. The name of 32 characters is one over the limit, and the one of
    // 31 set further down is the longest allowed. The NUL needs the s suffix to stay part of the
    // name.
    const NameCase names[] = {
        {"", "it must have 1 to 31 characters"},
        {std::string(32, 'x'), "it must have 1 to 31 characters"},
        {"Penryn/Yonah", "it must not contain any of : \\ / ? * [ ]"},
        {"Speed[1]", "it must not contain any of : \\ / ? * [ ]"},
        {"'Quoted'", "it must not begin or end with an apostrophe"},
        {"Tab\tName", "it must not contain control characters"},
        {"Nul\0"s, "it must not contain control characters"},
        {"WINNERS", "worksheet 1 has that name"},
        {"sheet3", "worksheet 3 has that name"},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(workbook->setSheetName(2, c.name),
                         "'" + c.name + "' is not a valid worksheet name: " + c.problem);
    }
    workbook->setSheetName(1, "winners");  // a sheet may change the case of its own name
    workbook->setSheetName(2, std::string(31, 'x'));
    const ReadWorkbook read = saveAndRead();
    EXPECT_EQ(read.sheetNames[0], "winners");
    EXPECT_EQ(read.sheetNames[1], std::string(31, 'x'));
}

// Without this the tests above would not run at all, as they are only patterns over a format.
// FormatName gives the two runs readable endings, Xls and Xlsx, in place of numbers.
INSTANTIATE_TEST_SUITE_P(Formats, WorkbookTest, ::testing::Values(WorkbookFormat::Xls, WorkbookFormat::Xlsx),
                         FormatName);

}  // namespace
}  // namespace tallyforge
