// SPDX-License-Identifier: MIT
#include "spreadsheet/workbook_layout.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "spreadsheet/sheet_layout.h"
#include "support/provenance_marks.h"
#include "support/scripted_interaction.h"
#include "support/tables.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

// Records what the layout asks of a workbook.
class RecordingWorkbook : public Workbook {
public:
    using Cell = std::tuple<int, int, int>;  // sheet, row, column

    void setSheetName(int sheet, const std::string& name) override { names[sheet] = name; }
    // A later text for the same cell replaces the earlier one, so a test sees what the cell holds
    // at the end and not how often it was written.
    void setCell(int sheet, int row, int col, const std::string& text) override {
        texts[{sheet, row, col}] = text;
    }
    // The set keeps a cell once however often it is made bold. The same holds for borders, so
    // their size counts distinct cells.
    void setBold(int sheet, int row, int col) override { bold.insert({sheet, row, col}); }
    void setFontSize(int sheet, int row, int col, int points) override { sizes[{sheet, row, col}] = points; }
    void setColumnWidth(int sheet, int col, int width) override { widths[{sheet, col}] = width; }
    void setFillColour(int sheet, int row, int col, int paletteIndex) override {
        fills[{sheet, row, col}] = paletteIndex;
    }
    void setThinBorder(int sheet, int row, int col) override { borders.insert({sheet, row, col}); }
    void freezeRows(int sheet, int rows) override { frozenRows[sheet] = rows; }
    void setPrintLayout(int sheet, int titleRows) override { printTitleRows[sheet] = titleRows; }
    void setAutoFilter(int sheet, int headingRow, int firstCol, int lastRow, int lastCol) override {
        filters[sheet] = {headingRow, firstCol, lastRow, lastCol};
    }
    // Only notes the path and touches no file. An empty savedAs therefore shows that nothing has
    // asked for a save.
    void save(const std::string& path) override { savedAs = path; }

    bool has(int sheet, int row, int col) const { return texts.count({sheet, row, col}) != 0; }
    std::string text(int sheet, int row, int col) const {
        const auto it = texts.find({sheet, row, col});
        return it == texts.end() ? "<none>" : it->second;
    }

    std::map<int, std::string> names;
    std::map<Cell, std::string> texts;
    std::set<Cell> bold;
    std::map<Cell, int> sizes;
    std::map<std::pair<int, int>, int> widths;
    std::map<Cell, int> fills;
    std::set<Cell> borders;
    std::map<int, int> frozenRows;
    std::map<int, int> printTitleRows;
    std::map<int, std::array<int, 4>> filters;  // heading row, first column, last row, last column
    std::string savedAs;
};

using testing::NumberedTable;

// The workbook of a workspace whose target `index` shows `table` under `labels`.
RecordingWorkbook WriteTarget(TargetIndex index, const Table& table, const std::string& cpuType,
                              const std::array<std::string, 7>& labels, const std::string& speedUp) {
    // Only the one target is filled; the rest of the workspace keeps its defaults. Target indexes
    // start at 0 and sheets at 1, so kPenryn is checked on sheet 1 and kNorthwood on sheet 2.
    Workspace workspace;
    Target& target = workspace.targets[index];
    target.table = table;
    target.cpuType = cpuType;
    target.labels = labels;
    target.speedUpOverRtl = speedUp;
    RecordingWorkbook workbook;
    WriteWorkbook(workbook, WorkbookSheets(workspace));
    return workbook;
}

// The extension follows the format and the digits of the version are simply joined, so "1.3" and
// "13" both end in 13. An empty version adds nothing after "Benchmark".
TEST(WorkbookLayoutTest, FileNameDropsTheDotsOfTheVersion) {
    struct Case {
        std::string version;
        WorkbookFormat format;
        std::string fileName;
    };
    const Case cases[] = {
        {"1.2.3", WorkbookFormat::Xls, "/results/MoveBenchmark123.xls"},
        {"13", WorkbookFormat::Xls, "/results/MoveBenchmark13.xls"},
        {"", WorkbookFormat::Xls, "/results/MoveBenchmark.xls"},
        {"1.3", WorkbookFormat::Xlsx, "/results/MoveBenchmark13.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        Workspace workspace;
        workspace.settings.resultFolder = "/results";
        workspace.settings.workbookFormat = c.format;
        workspace.challenge.name = "Move";
        workspace.challenge.version = c.version;
        EXPECT_EQ(WorkbookFileName(workspace), c.fileName);
    }
}

// Tables are addressed by column, then row, and recorded cells by row, then column. The table
// starts in row 4, so its cell (4, 2) is expected in row 6, column 5.
TEST(WorkbookLayoutTest, TargetSheetHasTitleHeadingsTableAndSpeedUpBlock) {
    const Table table = NumberedTable(5, 3, "t");
    const std::array<std::string, 7> headings{"Subbench1", "Subbench2", "Subbench3", "Benchmark", "", "", ""};
    const RecordingWorkbook workbook = WriteTarget(kNorthwood, table, "Intel Core 2", headings, "1.25");

    EXPECT_EQ(workbook.text(2, 1, 1), "Intel Core 2");
    EXPECT_EQ(workbook.text(2, 3, 1), "Function Name");
    EXPECT_EQ(workbook.text(2, 3, 2), "Subbench1");
    EXPECT_EQ(workbook.text(2, 3, 5), "Benchmark");
    EXPECT_EQ(workbook.text(2, 3, 8), "") << "an empty caption writes an empty text";
    // Eight headings: "Function Name" and the seven labels, which fill columns 2 to 8. The empty
    // captions are bold as well.
    for (int col = 1; col <= 8; ++col) {
        EXPECT_TRUE(workbook.bold.count({2, 3, col})) << col;
    }
    EXPECT_EQ(workbook.widths.at({2, 1}), 27);
    EXPECT_EQ(workbook.widths.at({2, 8}), 12);
    EXPECT_EQ(workbook.text(2, 4, 1), "t0,0");
    EXPECT_EQ(workbook.text(2, 6, 5), "t4,2");
    // The three table rows fill sheet rows 4 to 6, so row 7 is the first that must stay untouched.
    EXPECT_FALSE(workbook.has(2, 7, 1));

    // Column 6 is also the place of the fifth label, which is empty here. The caption and the
    // width of the block have to win over that heading.
    EXPECT_EQ(workbook.text(2, 3, 6), "Speedup over RTL")
        << "the block stands right of the table's 5 columns";
    EXPECT_TRUE(workbook.bold.count({2, 3, 6}));
    EXPECT_EQ(workbook.widths.at({2, 6}), 18);
    EXPECT_EQ(workbook.text(2, 4, 6), "1.25");
}

TEST(WorkbookLayoutTest, EmptyTargetTableGivesOneEmptyCellAndNoSpeedUpBlock) {
    const RecordingWorkbook workbook = WriteTarget(kPenryn, Table(), "", {}, "");
    EXPECT_EQ(workbook.text(1, 4, 1), "");
    EXPECT_FALSE(workbook.has(1, 4, 2)) << "no speed-up text beside the one cell";
    // Beside a single column the block would begin in column 2, so this is where its caption would
    // replace the heading.
    EXPECT_EQ(workbook.text(1, 3, 2), "") << "the heading, not a speed-up block";
}

// Holds a workspace with contents for all nine sheets. Tests of the layout record it with write(),
// while tests of progress, limits and out-of-date results call CreateSpreadsheets with a temporary
// folder, after MarkScored has made the results current.
class CreateSpreadsheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        workspace.settings.resultFolder = "/results";
        workspace.challenge.name = "Move";
        workspace.challenge.version = "1.3";
        for (int i = 0; i < kTargetCount; ++i) {
            Target& target = workspace.targets[i];
            // Three columns and two rows, each text starting with the target's prefix, so a table
            // that lands on another target's sheet is noticed.
            target.table = NumberedTable(3, 2, std::string(kTargets[i].prefix) + ":");
            target.cpuType = "CPU of " + std::string(kTargets[i].caption);
            target.speedUpOverRtl = "";
        }
        // Eight columns match the eight headings of the blended sheet, which puts its speed-up
        // block in column 9. The ten columns of the penalty table below leave column 11 to the
        // constant and column 12 to the speed-up.
        workspace.rankings.blended = NumberedTable(8, 3, "b");
        workspace.rankings.blendedSpeedUpOverRtl = "1.50";
        workspace.rankings.blendedSizePenalty = NumberedTable(10, 3, "p");
        workspace.rankings.blendedSizePenaltySpeedUpOverRtl = "1.40";
        workspace.rankings.penaltyForSize = "20";
        workspace.rankings.winners = NumberedTable(2, 16, "w");
        workspace.rankings.points = NumberedTable(4, 2, "a");
        // Column 1, row 0 of the points. That block starts in column 4 of the sheet, so the text
        // is expected in row 4, column 5.
        workspace.rankings.points.setCell(1, 0, "12.50");
    }

    // Writes into the recorder without CreateSpreadsheets, so the results need not be marked as
    // current and no file is made. The callback adds to `started`, which is not cleared: a second
    // call in one test would append nine more names.
    RecordingWorkbook write() {
        RecordingWorkbook workbook;
        WriteWorkbook(workbook, WorkbookSheets(workspace), [this](int sheet, std::string_view name) {
            started.push_back(std::to_string(sheet) + ' ' + std::string(name));
        });
        return workbook;
    }

    Workspace workspace;
    testing::ScriptedInteraction interaction;
    std::vector<std::string> started;  // the sheets WriteWorkbook began, in order
};

TEST_F(CreateSpreadsheetsTest, SheetsComeInTabOrderWithTheirTargets) {
    const RecordingWorkbook workbook = write();
    const std::map<int, std::string> expected{
        {1, "Penryn"},  {2, "Northwood"}, {3, "Yonah"},   {4, "Conroe"},
        {5, "AMD64X2"}, {6, "Phenom"},    {7, "Blended"}, {8, "BlendedSizePenalty"},
        {9, "Winners"}};
    EXPECT_EQ(workbook.names, expected);
    // The title carries the caption "AMD 64 X2" with its spaces, whereas the tab and the cell
    // prefix are "AMD64X2".
    EXPECT_EQ(workbook.text(5, 1, 1), "CPU of AMD 64 X2");
    EXPECT_EQ(workbook.text(5, 4, 1), "AMD64X2:0,0");
    EXPECT_EQ(workbook.text(6, 5, 3), "Phenom:2,1");
    // WriteWorkbook fills the sheets but leaves saving to its caller.
    EXPECT_EQ(workbook.savedAs, "");
    const std::vector<std::string> begun{"1 Penryn",  "2 Northwood", "3 Yonah",   "4 Conroe",
                                         "5 AMD64X2", "6 Phenom",    "7 Blended", "8 BlendedSizePenalty",
                                         "9 Winners"};
    EXPECT_EQ(started, begun) << "each sheet begun once, in order";
}

TEST_F(CreateSpreadsheetsTest, TheProgressTellsEachSheetAndTheSave) {
    testing::TempFolder folder;
    // The folder has to be set before MarkScored, because another folder afterwards makes the
    // loaded tables out of date and CreateSpreadsheets would throw.
    workspace.settings.resultFolder = folder.path();
    testing::MarkScored(workspace);
    CreateSpreadsheets(workspace, interaction, testing::kLocale);
    // Eleven messages are expected: one at the start, one for each of the nine sheets and one for
    // the save. Each ends in 0/0.
    std::vector<std::string> progress{"Writing the workbook 0/0"};
    for (int sheet = 1; sheet <= 9; ++sheet) {
        progress.push_back("Writing the workbook, sheet " + std::to_string(sheet) + " of 9 0/0");
    }
    progress.push_back("Saving the workbook 0/0");
    EXPECT_EQ(interaction.progress(), progress);
}

TEST_F(CreateSpreadsheetsTest, BlendedSheetsHaveTitlesHeadingsConstantAndSpeedUps) {
    const RecordingWorkbook workbook = write();
    EXPECT_EQ(workbook.text(7, 1, 1), "Blended");
    EXPECT_EQ(workbook.sizes.at({7, 1, 1}), 16);
    EXPECT_TRUE(workbook.bold.count({7, 1, 1}));
    EXPECT_EQ(workbook.text(7, 3, 7), "Phenom X2");
    EXPECT_EQ(workbook.widths.at({7, 3}), 12);
    // Column 9 belongs to the speed-up block, so column 10 is the first one where a surplus
    // heading would show.
    EXPECT_FALSE(workbook.has(7, 3, 10)) << "the blended sheet has eight headings";
    // The last cell of the 8 by 3 table: column 7, row 2 of the table is column 8, row 6 of the
    // sheet.
    EXPECT_EQ(workbook.text(7, 6, 8), "b7,2");
    EXPECT_EQ(workbook.text(7, 3, 9), "Speedup over RTL");
    EXPECT_EQ(workbook.text(7, 4, 9), "1.50");

    EXPECT_EQ(workbook.text(8, 1, 1), "Blended With Size Penalty");
    EXPECT_EQ(workbook.sizes.at({8, 1, 1}), 16);
    EXPECT_EQ(workbook.text(8, 3, 11), "Size Penalty Constant");
    EXPECT_EQ(workbook.widths.at({8, 11}), 20);
    EXPECT_EQ(workbook.text(8, 4, 11), "20");
    EXPECT_EQ(workbook.text(8, 4, 10), "p9,0");
    EXPECT_EQ(workbook.text(8, 3, 12), "Speedup over RTL");
    EXPECT_EQ(workbook.text(8, 4, 12), "1.40");
}

TEST_F(CreateSpreadsheetsTest, PenaltyConstantIsWrittenEvenForAnEmptyTable) {
    workspace.rankings.blendedSizePenalty = Table();
    workspace.rankings.blendedSizePenaltySpeedUpOverRtl.clear();
    const RecordingWorkbook workbook = write();
    // The constant keeps column 11 although the table now has no ten columns to push it there; its
    // place does not follow the table's width.
    EXPECT_EQ(workbook.text(8, 4, 11), "20");
    // All cells of the sheet are searched, since an unwanted block could stand in another column
    // now that the table is empty.
    for (const auto& [cell, text] : workbook.texts) {
        EXPECT_FALSE(std::get<0>(cell) == 8 && text == "Speedup over RTL")
            << "no speed-up block without a speed-up";
    }
}

TEST_F(CreateSpreadsheetsTest, WinnersAndPointsBlocksAreFilledAndFramed) {
    const RecordingWorkbook workbook = write();
    EXPECT_EQ(workbook.text(9, 1, 1), "Winners Points");
    EXPECT_EQ(workbook.text(9, 3, 1), "Target");
    EXPECT_EQ(workbook.text(9, 3, 2), "Function Name");
    EXPECT_EQ(workbook.text(9, 3, 5), "#Targets");
    EXPECT_EQ(workbook.widths.at({9, 4}), 22);

    std::set<RecordingWorkbook::Cell> turquoise;
    std::set<RecordingWorkbook::Cell> green;
    // Every index other than 8 is sorted under green first; the check in the loop then fails for
    // any that is not 4, so a wrong colour cannot pass as green.
    for (const auto& [cell, index] : workbook.fills) {
        (index == 8 ? turquoise : green).insert(cell);
        EXPECT_TRUE(index == 8 || index == 4);
    }
    // The winners have 16 rows and a heading row, 17 in all, by 2 columns. The points have 2 rows
    // and a heading row by 4 columns.
    EXPECT_EQ(turquoise.size(), 17u * 2u) << "rows 3 to 19, columns 1 and 2";
    EXPECT_TRUE(turquoise.count({9, 3, 1}) && turquoise.count({9, 19, 2}));
    EXPECT_EQ(green.size(), 3u * 4u) << "rows 3 to 5, columns 4 to 7";
    EXPECT_TRUE(green.count({9, 3, 4}) && green.count({9, 5, 7}));
    // Both blocks are framed cell by cell, so there must be as many bordered cells as filled ones.
    EXPECT_EQ(workbook.borders.size(), turquoise.size() + green.size());

    EXPECT_EQ(workbook.text(9, 19, 2), "w1,15");
    EXPECT_EQ(workbook.text(9, 4, 4), "a0,0");
    EXPECT_EQ(workbook.text(9, 4, 5), "12.50") << "texts are handed over as the table holds them";
}

// A challenge taller than the format's sheets fails before anything is written, so the message
// names the limit and not the first cell past it, and the folder stays as it was.
TEST_F(CreateSpreadsheetsTest, AChallengeTallerThanTheFormatsSheetsFailsBeforeWriting) {
    constexpr int kXlsRows = 65536;
    constexpr int kXlsxRows = 1048576;
    struct Case {
        const char* name;
        WorkbookFormat format;
        // Points into the fixture's workspace, so that growing the table here changes what
        // CreateSpreadsheets sees.
        Table* table;
        int rows;
        std::string message;  // empty: the workbook is written
    };
    const std::string xlsLimit =
        "The .xls format holds at most 65,536 rows on a sheet, but this challenge needs ";
    const std::string xlsxLimit =
        "The .xlsx format holds at most 1,048,576 rows on a sheet, but this challenge needs ";
    Table& penryn = workspace.targets[kPenryn].table;
    Table& winners = workspace.rankings.winners;
    Table& blended = workspace.rankings.blended;
    // A table starts in row 4 and so needs three rows more than it has: 65,533 rows end exactly at
    // 65,536, and 65,534 need 65,537. The advice to choose .xlsx appears only if that format can
    // hold the challenge, hence not for 1,048,579 rows.
    const Case cases[] = {
        {"the last row of an .xls sheet", WorkbookFormat::Xls, &penryn, kXlsRows - 3, ""},
        {"one row more", WorkbookFormat::Xls, &penryn, kXlsRows - 2,
         xlsLimit + "65,537; the .xlsx format holds it: choose it as the workbook format in the options, or "
                    "give --format xlsx"},
        {"the winners sheet", WorkbookFormat::Xls, &winners, 100000,
         xlsLimit + "100,003; the .xlsx format holds it: choose it as the workbook format in the options, or "
                    "give --format xlsx"},
        {"too tall for either format", WorkbookFormat::Xls, &blended, kXlsxRows, xlsLimit + "1,048,579"},
        {"too tall for .xlsx", WorkbookFormat::Xlsx, &blended, kXlsxRows - 2, xlsxLimit + "1,048,577"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        workspace.settings.resultFolder = folder.path();
        workspace.settings.workbookFormat = c.format;
        testing::MarkScored(workspace);
        // The cases share one workspace, so the table is put back afterwards; otherwise a later
        // case could fail on the table of an earlier one.
        const Table saved = *c.table;
        // Changing the row count directly leaves the results marked as current, so the case is
        // decided by the height and not by the check for out-of-date results.
        c.table->setRowCount(c.rows);
        if (c.message.empty()) {
            CreateSpreadsheets(workspace, interaction, testing::kLocale);
            EXPECT_TRUE(std::filesystem::exists(WorkbookFileName(workspace)));
        } else {
            EXPECT_THROW_MSG(CreateSpreadsheets(workspace, interaction, testing::kLocale), c.message);
            EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
        }
        *c.table = saved;
    }
}

// Each change that leaves a sheet's result out of date, or a result not computed again after
// its command failed, stops the workbook before anything is written.
TEST_F(CreateSpreadsheetsTest, WritesNothingUnlessEverySheetIsCurrent) {
    const struct {
        const char* name;
        std::function<void(Workspace&)> change;
        // The middle of the message, verb included, as some results are plural. It names a single
        // result even if others that depend on it are out of date too: after a table is loaded,
        // only the blended ranking is reported.
        std::string stale;
    } cases[] = {
        {"another folder", [](Workspace& w) { w.settings.resultFolder += "/other"; },
         "the loaded tables are"},
        {"a single file loaded", [](Workspace& w) { MarkChanged(w, Result::Tables); },
         "the blended ranking is"},
        {"the blended ranking again", [](Workspace& w) { MarkComputed(w, Result::Blended); },
         "the size-penalised ranking is"},
        {"another penalty", [](Workspace& w) { w.rankings.penaltyForSize = "3"; },
         "the size-penalised ranking is"},
        {"Exclude RTL Function ticked", [](Workspace& w) { w.settings.excludeRtlFunction = true; },
         "the winners are"},
        {"winners emptied", [](Workspace& w) { MarkEmptied(w, Result::Winners); }, "the winners are"},
        {"points failed", [](Workspace& w) { MarkStarted(w, Result::Points); }, "the points are"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        workspace.settings.resultFolder = folder.path();
        // Undoes what earlier cases changed, and has to come before MarkScored: the penalty and
        // the RTL setting count as inputs, and changing them after the marking would make results
        // out of date.
        workspace.settings.excludeRtlFunction = false;
        workspace.rankings.penaltyForSize = "20";
        testing::MarkScored(workspace);
        // Applied last, so that this change is the one thing between a current workspace and the
        // failure.
        c.change(workspace);
        EXPECT_THROW_MSG(
            CreateSpreadsheets(workspace, interaction, testing::kLocale),
            "The workbook was not written: " + c.stale +
                " out of date or missing. Run \"Do All\", or \"Load All\" and \"Get Winners\", first");
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
        // The command is disabled for the same state in which calling it throws.
        EXPECT_FALSE(EnabledCommands(workspace).createSpreadsheets);
    }
}

// The comparison's numbers as a workbook stores numbers: the locale's separator, no sign on a
// change that rounds to 0.
TEST(ComparisonSheetLayoutTest, NumbersTakeTheDecimalSeparatorAndNoSignedZero) {
    // Each function stood first in OLD with 100000 and goes to the figure in NEW (none: gone).
    const std::vector<std::pair<std::optional<long long>, std::string>> changes{
        {112500, "12,50"}, {96544, "-3,46"}, {99996, "0,00"}, {std::nullopt, ""}};
    RoundComparison comparison;
    comparison.noisePercent = 2.5;
    comparison.largerIsBetter = true;
    RankingComparison& ranking = comparison.rankings.emplace_back();
    ranking.name = "Penryn";
    // Rounds to zero at two decimals, so it must appear as "0,00" and not as "-0,00".
    ranking.rtlChangePercent = -0.001;
    ranking.geometricMeanRatio = 1.23456;
    // The old figure divided by this one gives 100000 / 66666, which is 1.50 at two decimals and
    // is expected for each function in column 4.
    ranking.rtlFigureBefore = 66666;
    // The expected change is relative to the old figure: 96544 is 3.456 percent below 100000 and
    // gives "-3,46", while 99996 is only 0.004 percent below and must lose its sign.
    for (const auto& [after, text] : changes) {
        FunctionChange& change = ranking.changes.emplace_back();
        change.name = comparison.names.add(text);
        change.rankBefore = 1;
        change.figureBefore = 100000;
        // Rank 0 stands for a function that is not in the new round. Its figure is 0 as well, yet
        // its change must be an empty text and not -100 percent.
        change.rankAfter = after ? 1 : 0;
        change.figureAfter = after.value_or(0);
        change.kind = after ? ChangeKind::WithinNoise : ChangeKind::Gone;
    }
    const SheetLayout sheet = ComparisonSheet(comparison, ',');

    const Table& rows = *sheet.tables.at(0).table;
    // Row 2 holds the ranking's own numbers, the change of RTL and the geometric mean; its
    // functions follow from row 3. The mean is given with four decimals, the percentages with two.
    EXPECT_EQ(rows.cell(6, 2), "0,00");
    EXPECT_EQ(rows.cell(8, 2), "1,2346");
    for (size_t i = 0; i < changes.size(); ++i) {
        const int row = 3 + static_cast<int>(i);
        EXPECT_EQ(rows.cell(4, row), "1,50");
        EXPECT_EQ(rows.cell(7, row), "") << "no RTL function in NEW";
        EXPECT_EQ(rows.cell(8, row), changes[i].second);
    }
    ASSERT_EQ(sheet.facts.size(), size_t{3});
    EXPECT_EQ(sheet.facts[0].value, "2,50");
}

// A comparison without changes, winners or points keeps its tables in their columns.
TEST(ComparisonSheetLayoutTest, AnEmptyComparisonHasItsTablesInPlace) {
    const SheetLayout sheet = ComparisonSheet(RoundComparison{}, '.');
    ASSERT_EQ(sheet.tables.size(), size_t{3});
    // The first columns are fixed even when there is nothing to show. Each table still has one row
    // with an empty cell, and the facts begin in column 21, right of the last table.
    std::vector<int> firstCols;
    for (const SheetTable& table : sheet.tables) {
        firstCols.push_back(table.firstCol);
        EXPECT_EQ(table.table->rowCount(), 1);
        EXPECT_EQ(table.table->cell(0, 0), "");
    }
    EXPECT_EQ(firstCols, (std::vector<int>{1, 11, 16}));
    EXPECT_EQ(sheet.facts.front().col, 21);
}

}  // namespace
}  // namespace tallyforge
