// SPDX-License-Identifier: MIT
#include "loading/result_file.h"

#include <gtest/gtest.h>

#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::TempFolder;

// Checks how a result file becomes a target's table and how the table's columns get their meaning.
// LoadResultFile cuts the challenge name and the returned version from the file's name, the
// processor type from its CPU lines and the rows from its tab-separated lines. DetectColumnLayout
// is tested on tables built directly and derives labels and a sub-benchmark count from the column
// count and the texts in column 1. The fixture keeps one target and one challenge through a test,
// so a second load meets what the first left behind.
class LoadResultFileTest : public ::testing::Test {
protected:
    // The name matters as much as the content, since the challenge name and the returned version
    // are cut from it.
    std::string load(const std::string& name, std::string_view content) {
        return LoadResultFile(folder.write(name, content), target, challenge);
    }

    TempFolder folder;
    Challenge challenge;
    Target target{Table(), "old type", ""};
    // Refers into target, so it has to be declared after it. Assigning a new Target or Table to
    // the member changes the same object, and the reference stays valid.
    Table& table = target.table;
};

TEST_F(LoadResultFileTest, ReadsTitleCpuAndDataLinesInFileOrder) {
    // The line ends are mixed on purpose: CR LF, a lone LF, a lone CR and, after the last line,
    // none. The title and the CPU line have no tab and give no row, and the Failed line is
    // dropped, which leaves two rows.
    const std::string version = load("Move_1.3_Benchmark_Penryn.txt",
                                     "Move Benchmark 1.3\r\n"
                                     "\r\n"
                                     "CPU : Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz (GenuineIntel)\n"
                                     "Move_KRT_SSE2_1\tc\t1300\t2400\r"
                                     "Move_IA32_MVN_2\tFailed\r\n"
                                     "Move_RTL_IA32\t\t700\t1200");

    EXPECT_EQ(version, "1.3");
    EXPECT_EQ(challenge.name, "Move");
    EXPECT_EQ(challenge.nameEdit, "Move");
    EXPECT_EQ(target.cpuType, "Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz");
    const std::vector<std::vector<std::string>> expected{{"Move_KRT_SSE2_1", "c", "1300", "2400"},
                                                         {"Move_RTL_IA32", "", "700", "1200"}};
    EXPECT_EQ(Cells(table), expected);
    EXPECT_EQ(table.colWidth(0), 160);
    EXPECT_EQ(table.colWidth(1), 62);
    EXPECT_EQ(table.colWidth(3), 62);
}

// A large file's table makes room for its rows from the rate of its first ones: rows that come
// slower or faster than that still all arrive.
TEST_F(LoadResultFileTest, RowsBeyondTheFirstFewThousandAllArrive) {
    for (const size_t laterNameLength : {size_t{3}, size_t{40000}}) {
        SCOPED_TRACE(laterNameLength);
        std::string content = "CPU : a CPU (GenuineIntel)\r\n";
        // Names have 6 to 9 characters up to row 4095. After that they have 7 in the first round
        // and 40004 in the second, which makes about 76 MB of later rows.
        for (int row = 0; row < 6000; ++row) {
            const std::string name = row < 4096 ? "Move_" + std::to_string(row)
                                                : std::string(laterNameLength, 'x') + std::to_string(row);
            content += name + "\t\t" + std::to_string(row) + "\r\n";
        }
        // Without a new target the first round's rows would still be in the table and could stand
        // in for rows that failed to arrive.
        target = Target{Table(), "", ""};
        load("Move_1.3_Benchmark_Penryn.txt", content);
        ASSERT_EQ(table.rowCount(), 6000);
        EXPECT_EQ(table.cell(0, 4095), "Move_4095");
        EXPECT_EQ(table.cell(0, 5999), std::string(laterNameLength, 'x') + "5999");
        EXPECT_EQ(table.cell(2, 5999), "5999");
    }
}

TEST_F(LoadResultFileTest, TakesTheNameAndVersionFromTheFileNamePartOnly) {
    // The folder's name would itself give Fill and 2.0, while Move_x.txt holds no version, so a
    // load that searched the whole path would show here.
    std::filesystem::create_directory(folder.path() + "/Fill_2.0_Results");
    EXPECT_EQ(load("Fill_2.0_Results/Move_x.txt", "Move_KRT_SSE_1\t10\r\n"), "");
    EXPECT_EQ(challenge.name, "Move");
}

TEST_F(LoadResultFileTest, CpuTypeLiesBetweenTheCpuTagAndTheVendorMarker) {
    // The type ends at the AMD marker if there is one, even when an Intel marker stands before it,
    // and without a marker it is empty. In the last case the line holds CPU but not the tag "CPU
    // :". Its first five characters, as many as the tag has, are cut all the same, which leaves
    // "PU ran at 3 GHz,".
    const struct {
        const char* name;
        const char* line;
        const char* cpuType;
    } cases[] = {
        {"intel", "CPU : Intel(R) Pentium(R) 4 CPU 2.80GHz (GenuineIntel)",
         "Intel(R) Pentium(R) 4 CPU 2.80GHz"},
        {"amd", "CPU : AMD Phenom(tm) 9500 Quad-Core Processor (AuthenticAMD)",
         "AMD Phenom(tm) 9500 Quad-Core Processor"},
        {"amd marker wins", "CPU : X (GenuineIntel) (AuthenticAMD)", "X (GenuineIntel)"},
        {"no marker", "CPU : Intel(R) Core(TM)2 CPU 6600", ""},
        {"marker right after the tag", "CPU :(GenuineIntel)", ""},
        {"no tag", "The CPU ran at 3 GHz, (GenuineIntel)", "PU ran at 3 GHz,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load("Move_1.3_Benchmark_Penryn.txt", std::string(c.line) + "\r\n");
        // The target is the same in each round, so an empty type here also shows that the round
        // before it was overwritten.
        EXPECT_EQ(target.cpuType, c.cpuType);
    }
}

TEST_F(LoadResultFileTest, TheLastCpuLineWinsAndACpuLineWithTabsIsAlsoARow) {
    // The last line serves twice: its CPU text gives the type, and its three fields become a row.
    // As the last data line it also makes the table three columns wide, so the first row shows an
    // empty third cell.
    load("Move_1.3_Benchmark_Penryn.txt",
         "CPU : First (GenuineIntel)\r\n"
         "Move_CPU_SSE_1\t10\r\n"
         "CPU : Second (AuthenticAMD)\tname\t20\r\n");
    EXPECT_EQ(target.cpuType, "Second");
    const std::vector<std::vector<std::string>> expected{{"Move_CPU_SSE_1", "10", ""},
                                                         {"CPU : Second (AuthenticAMD)", "name", "20"}};
    EXPECT_EQ(Cells(table), expected);
}

TEST_F(LoadResultFileTest, FailedAnywhereInALineDropsItAndLaterRowsMoveUp) {
    load("Move_1.3_Benchmark_Penryn.txt",
         "Move_A_SSE_1\t30\r\n"
         "Move_Failed_SSE_2\t20\r\n"
         "Move_B_SSE_3\t10\r\n");
    // The word is looked for in the whole line: Move_Failed_SSE_2 has a result of 20 and goes
    // because of its name. Move_B_SSE_3 then takes row 1, without a gap.
    const std::vector<std::vector<std::string>> expected{{"Move_A_SSE_1", "30"}, {"Move_B_SSE_3", "10"}};
    EXPECT_EQ(Cells(table), expected);
}

TEST_F(LoadResultFileTest, ColumnCountFollowsTheLastDataLine) {
    load("Move_1.3_Benchmark_Penryn.txt",
         "A\t1\t2\t3\r\n"
         "B\t4\r\n");
    EXPECT_EQ(table.colCount(), 2);
    EXPECT_EQ(table.rowCount(), 2);
    // Row 0 still holds its 2 and 3, but a cell beyond the column count reads as empty.
    EXPECT_EQ(table.cell(2, 0), "");

    // A closing tab gives an empty last field, and the hidden cells of row 0 show again.
    load("Move_1.3_Benchmark_Penryn.txt",
         "C\t5\r\n"
         "D\t\t6\t\r\n");
    EXPECT_EQ(table.colCount(), 4);
    EXPECT_EQ(table.cell(0, 0), "C");
    // C has two fields only, so the 2 and 3 that A wrote are still in row 0. A load writes the
    // fields it has and does not empty the rest of the row.
    EXPECT_EQ(table.cell(2, 0), "2");
    EXPECT_EQ(table.cell(3, 0), "3");
    EXPECT_EQ(table.cell(2, 1), "6");
    EXPECT_EQ(table.cell(3, 1), "");
}

TEST_F(LoadResultFileTest, AFileWithoutDataLinesLeavesATableThatWasNotReset) {
    table.setColCount(3);
    table.setRowCount(2);
    table.setCell(2, 1, "kept");
    // Neither line has a tab, so no row is written and the table's counts stay as well as its
    // cells.
    load("Move_1.3_Benchmark_Penryn.txt", "Move Benchmark 1.3\r\nno results\r\n");
    EXPECT_EQ(table.colCount(), 3);
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cell(2, 1), "kept");
}

// Fields cut from `count` fields "x0", "x1", ...
std::string FieldsLine(int count) {
    std::string line = "x0";
    // Starts at 1 because x0 is already there without a tab: `count` fields have count - 1 tabs,
    // and a count below 1 still gives one field.
    for (int field = 1; field < count; ++field) {
        line += "\tx" + std::to_string(field);
    }
    return line;
}

// The column count is the last data line's: a wider line before it loads, its extra cells
// hidden, and only a last line of more than eight fields fails, with the rows written, naming
// that line. No line widens the table past nine columns.
TEST_F(LoadResultFileTest, OnlyALastLineOfMoreThanEightFieldsFails) {
    const struct {
        const char* name;
        std::string lines;  // after a first line of three fields
        int failingLine;    // 0 when the file loads
        int colCount;
        const char* ninthCell;  // of row 1, once nine columns are shown
    } cases[] = {
        {"a trailing tab in the middle", "A\t1\t2\t3\t4\t5\t6\t7\t\r\nC\t3", 0, 2, ""},
        {"nine fields in the middle", FieldsLine(9) + "\r\nC\t3", 0, 2, "x8"},
        {"a million fields in the middle", FieldsLine(1'000'000) + "\r\nC\t3", 0, 2, "x8"},
        {"a million tabs in the middle", std::string(1'000'000, '\t') + "\r\nC\t3", 0, 2, ""},
        {"eight fields last", FieldsLine(8), 0, 8, ""},
        {"nine fields last", FieldsLine(9), 2, 9, "x8"},
        {"a million fields last", FieldsLine(1'000'000), 2, 9, "x8"},
        {"nine fields last, after a short line", "C\t3\r\n" + FieldsLine(9), 3, 9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.table = Table();
        const std::string name = "Move_1.3_Benchmark_Penryn.txt";
        const std::string content = "B\t1\t2\r\n" + c.lines + "\r\nDone\r\n";
        if (c.failingLine > 0) {
            EXPECT_THROW_AT(load(name, content), "Unsupported number of collums in file",
                            folder.path() + "/" + name + ":" + std::to_string(c.failingLine));
            // The rows are in the table by the time the load fails, but the widths are not set
            // yet.
            EXPECT_EQ(table.colWidth(0), Table::kDefaultColumnWidth);
        } else {
            load(name, content);
            EXPECT_EQ(table.colWidth(0), 160);
        }
        EXPECT_EQ(table.colCount(), c.colCount);
        EXPECT_EQ(table.cell(0, 0), "B");
        // B gives one row and c.lines one or two, depending on whether it holds a line end; Done
        // gives none.
        EXPECT_EQ(table.rowCount(), c.lines.find('\n') == std::string::npos ? 2 : 3);
        // Shows the cells that the column count hid. Column 8 holds the ninth field where row 1
        // had one, and column 9 is empty because fields from the tenth on are not stored.
        table.setColCount(12);
        EXPECT_EQ(table.cell(8, 1), c.ninthCell);
        EXPECT_EQ(table.cell(9, 1), "") << "dropped";
    }
}

TEST_F(LoadResultFileTest, AnUnreadableFileFailsAfterTheChallengeNameIsSet) {
    table.setCell(0, 0, "kept");
    // The challenge is named from the path before the file is opened, so a missing file still
    // renames it, while the table and the processor type keep their old values.
    EXPECT_THROW(LoadResultFile(folder.path() + "/Fill_2.0_Benchmark_Yonah.txt", target, challenge), Error);
    EXPECT_EQ(challenge.name, "Fill");
    EXPECT_EQ(challenge.nameEdit, "Fill");
    EXPECT_EQ(table.cell(0, 0), "kept");
    EXPECT_EQ(target.cpuType, "old type");
}

// A table of `colCount` columns whose rows hold `column1` texts in column 1.
Table LaidOutTable(int colCount, std::vector<std::string> column1) {
    testing::Rows rows;
    for (const std::string& cell : column1) {
        // Needs a column count of at least 1, since row[0] is written in any case; with just one
        // column the text for column 1 is left out.
        testing::Rows::value_type row(static_cast<size_t>(colCount));
        row[0] = "Move_KRT_SSE_1";
        if (colCount > 1) {
            row[1] = cell;
        }
        rows.push_back(row);
    }
    return testing::MakeTable(rows);
}

using Labels = std::array<std::string, 7>;

TEST(DetectColumnLayoutTest, LabelsTheColumnsAndCountsTheSubBenchmarks) {
    // Column 0 has no label, so 8 columns give 7 labels. The last is Benchmark, a "c" or "C" in
    // some row of column 1, not only the first, makes that column Align, and those between are
    // sub-benchmarks. Eight columns therefore have 6 of them without an alignment column and 5
    // with one.
    const struct {
        int colCount;
        std::vector<std::string> column1;
        Labels labels;
        int subBenchCount;
    } cases[] = {
        {2, {"10"}, {"Benchmark", "", "", "", "", "", ""}, 0},
        {3, {"", "C"}, {"Align", "Benchmark", "", "", "", "", ""}, 0},
        {4, {"5", "6"}, {"Subbench1", "Subbench2", "Benchmark", "", "", "", ""}, 2},
        {5, {"c"}, {"Align", "Subbench1", "Subbench2", "Benchmark", "", "", ""}, 2},
        {8,
         {"x", "c"},
         {"Align", "Subbench1", "Subbench2", "Subbench3", "Subbench4", "Subbench5", "Benchmark"},
         5},
        {8,
         {"1"},
         {"Subbench1", "Subbench2", "Subbench3", "Subbench4", "Subbench5", "Subbench6", "Benchmark"},
         6},
        // Only a whole cell of "c" or "C" marks the alignment column.
        {3, {"cc", " c", "c "}, {"Subbench1", "Benchmark", "", "", "", "", ""}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.colCount) + " columns, first column-1 cell '" + c.column1[0] + "'");
        Target target{LaidOutTable(c.colCount, c.column1), "", ""};
        // Labels past the layout have to be emptied, not just left unwritten, and the old texts
        // would show the difference.
        target.labels.fill("old");
        Challenge challenge;
        DetectColumnLayout(target, challenge);
        EXPECT_EQ(target.labels, c.labels);
        EXPECT_EQ(challenge.subBenchCount, c.subBenchCount);
    }
}

TEST(DetectColumnLayoutTest, UnsupportedLayoutsFailAndLeaveLabelsAndCount) {
    // One column leaves no place for a result, and nine would need eight labels where there are
    // seven. Two columns with a "c" have an Align column but no Benchmark column; that case has
    // its own message, the one a too wide last line gives in a load.
    const struct {
        int colCount;
        const char* column1;
        const char* message;
    } cases[] = {
        {1, "", "Unsupported number of columns in file"},
        {9, "1", "Unsupported number of columns in file"},
        {9, "c", "Unsupported number of columns in file"},
        {2, "c", "Unsupported number of collums in file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.colCount) + " columns, '" + c.column1 + "'");
        Target target{LaidOutTable(c.colCount, {c.column1}), "", ""};
        target.labels.fill("old");
        Challenge challenge;
        challenge.subBenchCount = 4;
        EXPECT_THROW_MSG(DetectColumnLayout(target, challenge), c.message);
        EXPECT_EQ(target.labels[0], "old");
        EXPECT_EQ(challenge.subBenchCount, 4);
    }
}

}  // namespace
}  // namespace tallyforge
