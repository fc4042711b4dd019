// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/workspace.h"

namespace tallyforge::testing {

// A cell as the independent reader saw it.
struct ReadCell {
    std::string type;  // "text", "number", "blank", ...
    bool bold = false;
    int points = 0;
    std::string fill;     // RRGGBB, "-" for none
    std::string borders;  // left,right,top,bottom line styles
    std::string text;     // UTF-8; for a number, as its number format shows it
};

// What tests/spreadsheet/read_workbook.py found in a written workbook.
struct ReadWorkbook {
    std::vector<std::string> sheetNames;
    std::map<std::tuple<int, int, int>, ReadCell> cells;  // sheet, row, column, all from 1
    std::map<std::pair<int, int>, double> widths;         // sheet, column -> characters
    std::map<int, int> frozenRows;                        // sheet -> rows frozen at the top
    // sheet -> "orientation, pages wide, pages tall, rows on every page, filtered range, footer"
    std::map<int, std::string> printSetup;
    std::vector<std::string> log;       // the reader's warnings
    std::vector<std::string> problems;  // rules of the .xls format the file breaks

    // The cell, or an empty one of type "none" when the reader found nothing there.
    ReadCell cell(int sheet, int row, int col) const;
};

ReadWorkbook ReadBack(const std::string& path, WorkbookFormat format);

// The "Workbook" stream of a compound file, as xlrd's compound-file reader finds it; its
// warnings go to `log`.
std::string ReadWorkbookStream(const std::string& path, std::vector<std::string>& log);

}  // namespace tallyforge::testing
