// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "core/workspace.h"
#include "spreadsheet/sheet_layout.h"

namespace tallyforge {

// The sheet from its heading row down as RFC 4180 text: UTF-8, comma-separated, each line
// ended by CR LF, the columns where the sheet has them. A number in the program's own form
// (see ReadCellNumber, with `decimalSeparator`) is written as it is, with a dot; a text is
// quoted when it holds a comma, a quote, a line break or blanks at either end, and one that a
// spreadsheet would take for a formula (beginning with =, +, -, @, a tab or a CR) gets an
// apostrophe before it.
std::string SheetCsv(const SheetLayout& sheet, char decimalSeparator);

// "<sheet name>.csv" in `folder`.
std::string CsvFileName(const std::string& folder, const SheetLayout& sheet);

// One CSV file a sheet of the workbook (with the current analyses' sheets) into `folder`, made
// when missing, each saved durably (SaveFileAtomically), when every result the workbook shows is
// current; throws Error "The CSV output was not written: ..." when one is not, "Cannot make the
// CSV folder <path>: <reason>" when the folder cannot be made, and "Cannot write the CSV file
// <path>: <reason>" when a save fails.
void SaveCsvSheets(const Workspace& workspace, const std::string& folder, char decimalSeparator);

// The folder beside the workbook that "Do All" writes the CSV files into: the workbook's path
// without its extension, and " CSV".
std::string CsvFolderBesideWorkbook(const Workspace& workspace);

// SaveCsvSheets into CsvFolderBesideWorkbook.
void SaveCsvSheetsBesideWorkbook(const Workspace& workspace, char decimalSeparator);

}  // namespace tallyforge
