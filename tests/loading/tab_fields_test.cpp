// SPDX-License-Identifier: MIT
#include "loading/tab_fields.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/file_reading.h"
#include "support/gcc_string_restrict.h"
#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::TempFolder;

// Lines as the result files' parser takes them: a "CPU" line gives the field, a line with a
// tab is a row, and "bad" fails.
void ParseTestLine(std::string_view line, Table& table, ParseOutput& output) {
    if (line == "bad") {
        throw Error("a bad line");
    }
    if (line.starts_with("CPU")) {
        output.field = std::string(line);
        output.fieldWritten = true;
    }
    if (line.find('\t') != std::string_view::npos) {
        PutLine(table, output.rowsPut++, SplitAtTabs(line));
    }
}

// Rows of every kind of cell: names of every length, short texts that repeat, figures that
// are numbers and some that only look like them, empty fields, rows wider than the first
// ones and the last, and every kind of line end.
TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
std::string VariedLines(int rows) {
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    std::string text = "Title line\r\n\r\n";
    for (int row = 0; row < rows; ++row) {
        text += "Function_" + std::to_string(row % 700) + std::string(static_cast<size_t>(row % 13), 'x');
        text += row % 5 == 0 ? "\tc" : "\t";
        text += "\t" + std::to_string(row * 37 % 1000) + "\t0" + std::to_string(row % 9);
        if (row % 11 == 0 && row > rows * 3 / 4) {
            text += "\t-" + std::to_string(row) + "\t\tlonger text " + std::to_string(row % 17);
        }
        text += kEnds[row % 3];
        if (row % 1000 == 500) {
            text += "CPU : kind " + std::to_string(row) + kEnds[row % 3];
        }
    }
    return text + "Last_Function\t\t12\t34";
}
TALLYFORGE_GCC_STRING_RESTRICT_END

struct Parsed {
    Table table;
    std::string field;
    int colCount = 0;
    int rowsPut = 0;
    long long lastRowLine = 0;
    std::string failure;  // "<where>: <message>", empty when none
};

Parsed Parse(const std::string& path, size_t pieces) {
    Parsed parsed;
    ParseOutput output{parsed.field};
    try {
        ParseLines(path, parsed.table, output, ParseTestLine, pieces);
    } catch (const Error& error) {
        parsed.failure = error.where() + ": " + error.message();
    }
    parsed.colCount = parsed.table.colCount();
    parsed.rowsPut = output.rowsPut;
    parsed.lastRowLine = output.lastRowLine;
    // The cells hidden beyond the column count of the last line too.
    parsed.table.setColCount(kKeptFields);
    return parsed;
}

// The number of the line that begins at `at`.
long long LineAt(const std::string& text, size_t at) {
    const std::string before = text.substr(0, at);
    const auto ends =
        std::count(before.begin(), before.end(), '\n') + std::count(before.begin(), before.end(), '\r');
    return 1 + ends - static_cast<long long>(testing::Count(before, "\r\n"));
}

// However many pieces a file is parsed in, the outcome is that of reading its lines in turn:
// the same rows (also the cells a narrower last line hides), field, last row line and first
// failure, after the same rows.
TEST(ParseLinesTest, PiecesGiveWhatReadingTheLinesInTurnGives) {
    TempFolder folder;
    const std::string lines = VariedLines(6000);
    // Bad lines in the last pieces, of two and of seven.
    const size_t bad = lines.find("\nFunction_", lines.size() * 5 / 7) + 1;
    const size_t later = lines.find("\nFunction_", lines.size() * 6 / 7) + 1;
    const std::string failing =
        lines.substr(0, bad) + "bad\n" + lines.substr(bad, later - bad) + "bad\n" + lines.substr(later);
    struct Case {
        std::string file;
        std::string text;
        std::string failure;
        std::string field;
        bool split;  // into as many pieces as asked
    };
    const Case cases[] = {
        {"varied.txt", lines, "", "CPU : kind 5500", true},
        {"failing.txt", failing,
         folder.path() + "/failing.txt:" + std::to_string(LineAt(failing, bad)) + ": a bad line",
         "CPU : kind 3500", true},
        {"one_line.txt", "Only\tline", "", "", false},
        {"no_rows.txt", "CPU one\nCPU two\n", "", "CPU two", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.write(c.file, c.text);
        const Parsed alone = Parse(path, 1);
        EXPECT_EQ(alone.failure, c.failure);
        EXPECT_EQ(alone.field, c.field);
        for (const size_t pieces : {size_t{2}, size_t{7}}) {
            SCOPED_TRACE(pieces);
            if (c.split) {
                ASSERT_EQ(LineStarts(path, pieces).size(), pieces);
            }
            const Parsed parsed = Parse(path, pieces);
            EXPECT_EQ(Cells(parsed.table), Cells(alone.table));
            EXPECT_EQ(parsed.table.rowCount(), alone.table.rowCount());
            EXPECT_EQ(parsed.colCount, alone.colCount);
            EXPECT_EQ(parsed.field, alone.field);
            EXPECT_EQ(parsed.rowsPut, alone.rowsPut);
            EXPECT_EQ(parsed.lastRowLine, alone.lastRowLine);
            EXPECT_EQ(parsed.failure, alone.failure);
        }
    }
}

}  // namespace
}  // namespace tallyforge
