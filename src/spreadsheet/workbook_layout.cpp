// SPDX-License-Identifier: MIT
#include "spreadsheet/workbook_layout.h"

#include <algorithm>
#include <string_view>

#include "core/error.h"
#include "core/paths.h"
#include "core/provenance.h"
#include "spreadsheet/workbook_content.h"
#include "spreadsheet/workbook_formats.h"

namespace tallyforge {

namespace {

// Turns the workspace's results into a workbook file. CreateSpreadsheets builds the sheet layouts,
// checks their tables against the format's row limit, and only then makes a workbook, has
// WriteWorkbook fill it sheet by sheet, and saves it. The sheets share one arrangement of title
// row, heading row and data rows, on which the row check, the frozen rows and the filter all rely.
// CheckTheTargetSheetsFit applies the same row check to the target tables alone, without building
// a layout.
constexpr int kTitleFontSize = 16;

void WriteBoldCell(Workbook& workbook, int sheet, int row, int col, const std::string& text) {
    workbook.setCell(sheet, row, col, text);
    workbook.setBold(sheet, row, col);
}

void WriteTitle(Workbook& workbook, int sheet, const SheetLayout& layout) {
    if (!layout.largeTitle) {
        workbook.setCell(sheet, kTitleRow, 1, layout.title);
        return;
    }
    WriteBoldCell(workbook, sheet, kTitleRow, 1, layout.title);
    workbook.setFontSize(sheet, kTitleRow, 1, kTitleFontSize);
}

void WriteHeading(Workbook& workbook, int sheet, int col, const SheetColumn& column) {
    WriteBoldCell(workbook, sheet, kHeadingRow, col, column.heading);
    workbook.setColumnWidth(sheet, col, column.width);
}

// The heading row and every row of the table over the table's columns, filled and each cell
// framed.
void WriteColouredBlock(Workbook& workbook, int sheet, const SheetTable& table) {
    // The block takes in the heading row, so a table of 3 rows colours 4 rows, and an empty table
    // still gets its headings coloured.
    const int lastRow = table.table->rowCount() + kHeadingRow;
    for (int row = kHeadingRow; row <= lastRow; ++row) {
        for (int col = table.firstCol; col <= table.lastCol(); ++col) {
            workbook.setFillColour(sheet, row, col, table.fillColour);
            workbook.setThinBorder(sheet, row, col);
        }
    }
}

void WriteSheet(Workbook& workbook, int sheet, const SheetLayout& layout) {
    workbook.setSheetName(sheet, layout.name);
    WriteTitle(workbook, sheet, layout);
    for (const SheetTable& table : layout.tables) {
        for (size_t i = 0; i < table.columns.size(); ++i) {
            WriteHeading(workbook, sheet, table.firstCol + static_cast<int>(i), table.columns[i]);
        }
        // A fill colour of 0 leaves out the frames as well as the fill.
        if (table.fillColour != 0) {
            WriteColouredBlock(workbook, sheet, table);
        }
        // The workbook content keeps a reference to the table and reads its texts on save. The
        // style records made above carry no text for the data rows, so they take the table's.
        workbook.setTable(sheet, kFirstDataRow, table.firstCol, *table.table);
    }
    // After the tables, whose blocks would stand in for an earlier text.
    for (const SheetFact& fact : layout.facts) {
        WriteHeading(workbook, sheet, fact.col, fact.column);
        workbook.setCell(sheet, kFirstDataRow, fact.col, fact.value);
    }
    // The title and the headings stay in view above every table, and on every printed page.
    workbook.freezeRows(sheet, kHeadingRow);
    workbook.setPrintLayout(sheet, kHeadingRow);
    // A sheet holds one filter: the first table's.
    if (!layout.tables.empty()) {
        const SheetTable& first = layout.tables.front();
        // The filter spans the wider of the table and its headings: with firstCol 1, lastCol() 3
        // and 5 headings it ends at column max(3, 1 + 5 - 1) = 5. An empty table gives a filter
        // over the heading row alone.
        workbook.setAutoFilter(
            sheet, kHeadingRow, first.firstCol, kHeadingRow + first.table->rowCount(),
            std::max(first.lastCol(), first.firstCol + static_cast<int>(first.columns.size()) - 1));
    }
}

std::string WithoutDots(std::string text) {
    // std::remove only moves the kept characters forward; erase then cuts off the leftover tail.
    // "2.1.0" becomes "210".
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

// The rows of the tallest table of the sheets, without the title and heading rows above it.
int TallestTable(const std::vector<SheetLayout>& sheets) {
    // Stays 0 when there are no sheets or no tables.
    int rows = 0;
    for (const SheetLayout& sheet : sheets) {
        for (const SheetTable& table : sheet.tables) {
            rows = std::max(rows, table.table->rowCount());
        }
    }
    return rows;
}

// Before any sheet is written: a challenge whose tallest table is taller than the format's
// sheets fails whole, and when the .xlsx format would hold it, the message says so.
void CheckTheSheetsHold(int tallestTable, WorkbookFormat format) {
    // The last row a table reaches: 100 rows that began at row 4 would end at 100 + 4 - 1 = 103.
    // Reaching the limit exactly is allowed.
    const int needed = tallestTable + kFirstDataRow - 1;
    if (needed <= MaxRows(format)) {
        return;
    }
    std::string message = "The " + std::string(Extension(format)) + " format holds at most " +
                          WithThousandsSeparators(MaxRows(format)) +
                          " rows on a sheet, but this challenge needs " + WithThousandsSeparators(needed);
    // Never true when the format is already .xlsx, since the same limit was exceeded above.
    if (needed <= MaxRows(WorkbookFormat::Xlsx)) {
        message +=
            "; the .xlsx format holds it: choose it as the workbook format in the options, or give "
            "--format xlsx";
    }
    throw Error(message);
}

}  // namespace

std::string WorkbookFileName(const Workspace& workspace) {
    // A file name from the settings is used as it stands: no folder or extension is added, and it
    // has no influence on the format.
    if (!workspace.settings.workbookFile.empty()) {
        return workspace.settings.workbookFile;
    }
    // Name "Foo" and version "2.1" in the .xlsx format give "FooBenchmark21.xlsx" in the result
    // folder.
    return JoinPath(workspace.settings.resultFolder,
                    workspace.challenge.name + "Benchmark" + WithoutDots(workspace.challenge.version) +
                        std::string(Extension(workspace.settings.workbookFormat)));
}

void WriteWorkbook(Workbook& workbook, const std::vector<SheetLayout>& sheets, const SheetStarted& started) {
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The workbook numbers its sheets from 1, the vector from 0. The workbook must have been
        // made with at least as many sheets as there are layouts.
        const int sheet = static_cast<int>(i) + 1;
        if (started) {
            started(sheet, sheets[i].name);
        }
        WriteSheet(workbook, sheet, sheets[i]);
    }
}

void CheckTheTargetSheetsFit(const Workspace& workspace) {
    int tallest = 0;
    for (const Target& target : workspace.targets) {
        tallest = std::max(tallest, target.table.rowCount());
    }
    CheckTheSheetsHold(tallest, workspace.settings.workbookFormat);
}

void CreateSpreadsheets(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    RequireCurrent(workspace, kWorkbookResults, "The workbook");
    interaction.showProgress("Writing the workbook", 0, 0);
    const std::string fileName = WorkbookFileName(workspace);
    std::vector<SheetLayout> sheets = WorkbookSheets(workspace, CurrentAnalyses(workspace));
    // A comparison that is missing or out of date is left out without stopping the export. Its
    // sheet is added before the row check and the count, so both include it.
    if (workspace.comparison && IsCurrent(workspace, Result::Comparison)) {
        sheets.push_back(ComparisonSheet(*workspace.comparison, locale.decimalSeparator()));
    }
    const WorkbookFormat format = workspace.settings.workbookFormat;
    CheckTheSheetsHold(TallestTable(sheets), format);
    const auto count = static_cast<int>(sheets.size());
    std::unique_ptr<Workbook> workbook = MakeWorkbook(format, locale.decimalSeparator(), count);
    WriteWorkbook(*workbook, sheets, [&interaction, count](int sheet, std::string_view) {
        interaction.showProgress(
            "Writing the workbook, sheet " + std::to_string(sheet) + " of " + std::to_string(count), 0, 0);
    });
    interaction.showProgress("Saving the workbook", 0, 0);
    // The table texts are read only now, so the layouts and the tables they point to must stay
    // alive and unchanged up to here.
    workbook->save(fileName);
}

}  // namespace tallyforge
