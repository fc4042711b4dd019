// SPDX-License-Identifier: MIT
#include "spreadsheet/csv_sheets.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/cell_text.h"
#include "core/error.h"
#include "core/file_saving.h"
#include "core/paths.h"
#include "core/provenance.h"
#include "core/text.h"
#include "spreadsheet/cell_number.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

namespace {

// Turns the workbook's sheets into CSV files. The tables and facts of a sheet are first placed in
// a sparse grid by row and column, which is then written line by line, each cell either as a
// number or as a text with the quoting it needs. Saving checks that the results are current, makes
// the folder and writes one file per sheet.
void AppendText(std::string& out, std::string_view utf8) {
    const bool formula =
        !utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos;
    const bool quoted = utf8.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ')) || formula;
    if (!quoted) {
        out += utf8;
        return;
    }
    out += '"';
    if (formula) {
        out += '\'';
    }
    for (const char c : utf8) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

void AppendCell(std::string& out, std::string_view text, char decimalSeparator) {
    const std::string utf8 = ToUtf8(text);
    // Numbers are tried first, so "-5" is written bare; as a text its minus would count as the
    // start of a formula.
    if (ReadCellNumber(utf8, decimalSeparator)) {
        std::string number = utf8;
        // An accepted text holds at most one separator, so "1,25" becomes 1.25 and needs no
        // quotes.
        std::replace(number.begin(), number.end(), decimalSeparator, '.');
        out += number;
        return;
    }
    AppendText(out, utf8);
}

// The sheet's cells from the heading row on, by row and then column.
using Grid = std::map<int, std::map<int, CellText>>;

// Grid row 0 holds the headings, so row r of a table lands in grid row r + 1. A column without a
// heading of its own gets an empty one.
Grid SheetGrid(const SheetLayout& sheet) {
    Grid grid;
    for (const SheetTable& table : sheet.tables) {
        for (int i = 0; i < table.dataCols(); ++i) {
            const auto at = static_cast<size_t>(i);
            grid[0][table.firstCol + i] = CellText(
                at < table.columns.size() ? std::string_view(table.columns[at].heading) : std::string_view());
            for (int row = 0; row < table.table->rowCount(); ++row) {
                grid[row + 1][table.firstCol + i] = table.table->cell(i, row);
            }
        }
    }
    // Facts take just two rows, the heading and the value below it.
    for (const SheetFact& fact : sheet.facts) {
        grid[0][fact.col] = CellText(fact.column.heading);
        grid[1][fact.col] = CellText(fact.value);
    }
    return grid;
}

}  // namespace

std::string SheetCsv(const SheetLayout& sheet, char decimalSeparator) {
    const Grid grid = SheetGrid(sheet);
    int lastCol = 0;
    for (const auto& [row, cells] : grid) {
        // A grid row exists only once a cell was put in it, so rbegin is valid here.
        lastCol = std::max(lastCol, cells.rbegin()->first);
    }
    std::string csv;
    for (const auto& [row, cells] : grid) {
        // Every line runs to the sheet's last column, so all have the same number of fields; with
        // cells in columns 1, 2 and 4, column 3 is left empty between two commas.
        for (int col = 1; col <= lastCol; ++col) {
            if (col > 1) {
                csv += ',';
            }
            const auto cell = cells.find(col);
            if (cell != cells.end()) {
                AppendCell(csv, cell->second, decimalSeparator);
            }
        }
        csv += "\r\n";
    }
    return csv;
}

std::string CsvFileName(const std::string& folder, const SheetLayout& sheet) {
    return JoinPath(folder, sheet.name + ".csv");
}

void SaveCsvSheets(const Workspace& workspace, const std::string& folder, char decimalSeparator) {
    // Checked before the folder is made, so a refusal leaves nothing on disk.
    RequireCurrent(workspace, kWorkbookResults, "The CSV output");
    std::error_code failure;
    // Makes one level only, so the parent must exist; a folder that is already there is no
    // failure.
    std::filesystem::create_directory(folder, failure);
    if (failure) {
        throw Error("Cannot make the CSV folder " + folder + ": " + failure.message());
    }
    // Files are saved one by one, and those written before a failure stay.
    for (const SheetLayout& sheet : WorkbookSheets(workspace, CurrentAnalyses(workspace))) {
        const std::string path = CsvFileName(folder, sheet);
        SaveFileAtomically(path, SheetCsv(sheet, decimalSeparator),
                           SaveFailureOf("Cannot write the CSV file", path));
    }
}

std::string CsvFolderBesideWorkbook(const Workspace& workspace) {
    // A workbook "out/Res.xls" gives the folder "out/Res CSV".
    return std::filesystem::path(WorkbookFileName(workspace)).replace_extension().string() + " CSV";
}

void SaveCsvSheetsBesideWorkbook(const Workspace& workspace, char decimalSeparator) {
    SaveCsvSheets(workspace, CsvFolderBesideWorkbook(workspace), decimalSeparator);
}

}  // namespace tallyforge
