#include "spreadsheet/workbook_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/error.h"
#include "core/files.h"
#include "spreadsheet/workbook_content.h"
#include "spreadsheet/workbook_formats.h"

namespace tallyforge {

namespace {

// Every sheet has its title at (1, 1), headings in row 3 and the table from row 4 on.
constexpr int kTitleRow = 1;
constexpr int kHeadingRow = 3;
constexpr int kFirstTableRow = 4;
constexpr int kTitleFontSize = 16;

struct Heading {
    std::string_view text;
    int width;
};

// Headings of the two blended sheets; the first eight stand on both.
constexpr std::array<Heading, 11> kBlendedHeadings{{
    {"Function Name", 25},
    {"Penryn", 10},
    {"Northwood", 12},
    {"Yonah", 10},
    {"Conroe", 10},
    {"Phenom", 10},
    {"Phenom X2", 12},
    {"Total", 10},
    {"Size", 10},
    {"Benchmark", 12},
    {"Size Penalty Constant", 20},
}};

constexpr int kBlendedSheet = 7;
constexpr int kBlendedSizePenaltySheet = 8;
constexpr int kWinnersSheet = 9;

constexpr int kTurquoise = 8;
constexpr int kBrightGreen = 4;

void WriteBoldCell(Workbook& workbook, int sheet, int row, int col, const std::string& text) {
    workbook.setCell(sheet, row, col, text);
    workbook.setBold(sheet, row, col);
}

void WriteTitle(Workbook& workbook, int sheet, const std::string& title) {
    WriteBoldCell(workbook, sheet, kTitleRow, 1, title);
    workbook.setFontSize(sheet, kTitleRow, 1, kTitleFontSize);
}

// (r + 4, c + firstCol) := cell [c, r], over the table's counts.
void CopyTable(Workbook& workbook, int sheet, const Table& table, int firstCol) {
    workbook.setTable(sheet, kFirstTableRow, firstCol, table);
}

void WriteSpeedUpBlock(Workbook& workbook, int sheet, int col, const std::string& speedUp) {
    if (speedUp.empty()) {
        return;
    }
    WriteBoldCell(workbook, sheet, kHeadingRow, col, "Speedup over RTL");
    workbook.setColumnWidth(sheet, col, 18);
    workbook.setCell(sheet, kFirstTableRow, col, speedUp);
}

void WriteBlendedHeadings(Workbook& workbook, int sheet, int count) {
    for (int i = 0; i < count; ++i) {
        const Heading& heading = kBlendedHeadings[i];
        WriteBoldCell(workbook, sheet, kHeadingRow, i + 1, std::string(heading.text));
        workbook.setColumnWidth(sheet, i + 1, heading.width);
    }
}

void WriteBlendedSheet(Workbook& workbook, const Workspace& workspace) {
    const int sheet = kBlendedSheet;
    workbook.setSheetName(sheet, "Blended");
    WriteTitle(workbook, sheet, "Blended");
    WriteBlendedHeadings(workbook, sheet, 8);
    CopyTable(workbook, sheet, workspace.rankings.blended, 1);
    WriteSpeedUpBlock(workbook, sheet, workspace.rankings.blended.colCount() + 1,
                      workspace.rankings.blendedSpeedUpOverRtl);
}

void WriteBlendedSizePenaltySheet(Workbook& workbook, const Workspace& workspace) {
    const int sheet = kBlendedSizePenaltySheet;
    const Table& table = workspace.rankings.blendedSizePenalty;
    workbook.setSheetName(sheet, "BlendedSizePenalty");
    WriteTitle(workbook, sheet, "Blended With Size Penalty");
    WriteBlendedHeadings(workbook, sheet, 11);
    CopyTable(workbook, sheet, table, 1);
    workbook.setCell(sheet, kFirstTableRow, 11, workspace.rankings.penaltyForSize);
    // Column 11 holds the penalty constant, so the speed-up block moves one further right.
    WriteSpeedUpBlock(workbook, sheet, table.colCount() + 2,
                      workspace.rankings.blendedSizePenaltySpeedUpOverRtl);
}

// Rows 3 to rowCount + 3 and the table's columns from `firstCol`: the heading row and every
// table row, filled and each cell framed.
void WriteColouredBlock(Workbook& workbook, int sheet, const Table& table, int firstCol, int paletteIndex) {
    const int lastRow = table.rowCount() + kHeadingRow;
    const int lastCol = table.colCount() + firstCol - 1;
    for (int row = kHeadingRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            workbook.setFillColour(sheet, row, col, paletteIndex);
            workbook.setThinBorder(sheet, row, col);
        }
    }
}

void WriteWinnersSheet(Workbook& workbook, const Workspace& workspace) {
    const int sheet = kWinnersSheet;
    workbook.setSheetName(sheet, "Winners");
    WriteTitle(workbook, sheet, "Winners Points");
    WriteBoldCell(workbook, sheet, kHeadingRow, 1, "Target");
    WriteBoldCell(workbook, sheet, kHeadingRow, 2, "Function Name");
    workbook.setColumnWidth(sheet, 1, 20);
    workbook.setColumnWidth(sheet, 2, 25);
    WriteColouredBlock(workbook, sheet, workspace.rankings.winners, 1, kTurquoise);
    CopyTable(workbook, sheet, workspace.rankings.winners, 1);

    constexpr std::array<std::string_view, 4> kPointsHeadings{"Author", "#Targets", "#Winners", "Points"};
    constexpr int kPointsFirstCol = 4;
    for (int i = 0; i < static_cast<int>(kPointsHeadings.size()); ++i) {
        WriteBoldCell(workbook, sheet, kHeadingRow, kPointsFirstCol + i, std::string(kPointsHeadings[i]));
        workbook.setColumnWidth(sheet, kPointsFirstCol + i, i == 0 ? 22 : 10);
    }
    WriteColouredBlock(workbook, sheet, workspace.rankings.points, kPointsFirstCol, kBrightGreen);
    CopyTable(workbook, sheet, workspace.rankings.points, kPointsFirstCol);
}

std::string WithoutDots(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

// The rows of the tallest sheet: each table's rows begin at row 4.
int RowsNeeded(const Workspace& workspace) {
    const Rankings& rankings = workspace.rankings;
    int rows = std::max({rankings.blended.rowCount(), rankings.blendedSizePenalty.rowCount(),
                         rankings.winners.rowCount(), rankings.points.rowCount()});
    for (const Target& target : workspace.targets) {
        rows = std::max(rows, target.table.rowCount());
    }
    return rows + kFirstTableRow - 1;
}

// Before any sheet is written: a challenge taller than the format's sheets fails whole, and
// when the .xlsx format would hold it, the message says so.
void CheckTheSheetsHoldTheChallenge(const Workspace& workspace) {
    const WorkbookFormat format = workspace.settings.workbookFormat;
    const int needed = RowsNeeded(workspace);
    if (needed <= MaxRows(format)) {
        return;
    }
    std::string message = "The " + std::string(Extension(format)) + " format holds at most " +
                          WithThousandsSeparators(MaxRows(format)) +
                          " rows on a sheet, but this challenge needs " + WithThousandsSeparators(needed);
    if (needed <= MaxRows(WorkbookFormat::Xlsx)) {
        message +=
            "; the .xlsx format holds it: choose it as the workbook format in the options, or give "
            "--format xlsx";
    }
    throw Error(message);
}

}  // namespace

std::string WorkbookFileName(const Workspace& workspace) {
    if (!workspace.settings.workbookFile.empty()) {
        return workspace.settings.workbookFile;
    }
    return JoinPath(workspace.settings.resultFolder,
                    workspace.challenge.name + "Benchmark" + WithoutDots(workspace.challenge.version) +
                        std::string(Extension(workspace.settings.workbookFormat)));
}

void WriteTargetSheet(Workbook& workbook, int sheet, const Table& table, const std::string& cpuType,
                      const std::array<std::string, 7>& headings, const std::string& speedUp) {
    workbook.setCell(sheet, kTitleRow, 1, cpuType);
    WriteBoldCell(workbook, sheet, kHeadingRow, 1, "Function Name");
    for (int i = 0; i < static_cast<int>(headings.size()); ++i) {
        WriteBoldCell(workbook, sheet, kHeadingRow, i + 2, headings[i]);
    }
    workbook.setColumnWidth(sheet, 1, 27);
    for (int col = 2; col <= 8; ++col) {
        workbook.setColumnWidth(sheet, col, 12);
    }
    CopyTable(workbook, sheet, table, 1);
    WriteSpeedUpBlock(workbook, sheet, table.colCount() + 1, speedUp);
}

void WriteWorkbook(Workbook& workbook, const Workspace& workspace, const SheetStarted& started) {
    const auto writing = [&started](int sheet, std::string_view name) {
        if (started) {
            started(sheet, name);
        }
    };
    // The target sheets come in file order, AMD 64 X2 before Phenom.
    for (int i = 0; i < kTargetCount; ++i) {
        const int sheet = i + 1;
        const TargetIndex index = kFileOrder[i];
        const Target& target = workspace.targets[index];
        writing(sheet, kTargets[index].sheetName);
        workbook.setSheetName(sheet, std::string(kTargets[index].sheetName));
        WriteTargetSheet(workbook, sheet, target.table, target.cpuType, target.labels, target.speedUpOverRtl);
    }
    writing(kBlendedSheet, "Blended");
    WriteBlendedSheet(workbook, workspace);
    writing(kBlendedSizePenaltySheet, "BlendedSizePenalty");
    WriteBlendedSizePenaltySheet(workbook, workspace);
    writing(kWinnersSheet, "Winners");
    WriteWinnersSheet(workbook, workspace);
    // The title and the headings stay in view above every table.
    for (int sheet = 1; sheet <= Workbook::kSheetCount; ++sheet) {
        workbook.freezeRows(sheet, kHeadingRow);
    }
}

void CreateSpreadsheets(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    RequireCurrent(workspace, kWorkbookResults, "The workbook");
    const std::string fileName = WorkbookFileName(workspace);
    CheckTheSheetsHoldTheChallenge(workspace);
    std::unique_ptr<Workbook> workbook =
        MakeWorkbook(workspace.settings.workbookFormat, locale.decimalSeparator());
    WriteWorkbook(*workbook, workspace, [&interaction](int sheet, std::string_view name) {
        interaction.showProgress("Writing sheet " + std::string(name), sheet - 1, Workbook::kSheetCount);
    });
    interaction.showProgress("Saving the workbook", 0, 0);
    workbook->save(fileName);
}

}  // namespace tallyforge
