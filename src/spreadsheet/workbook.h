// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/table.h"

namespace tallyforge {

// A workbook of worksheets (nine unless it is made with more), numbered from 1 in tab order;
// rows and columns count from 1. Texts are bytes as the tables hold them: UTF-8 when they are valid UTF-8,
// else Latin-1. A text that is a number in the program's own form (see ReadCellNumber) is stored as that
// number, with a number format that shows the same text again; every other text stays text.
class Workbook {
public:
    static constexpr int kSheetCount = 9;  // the targets, the blended rankings and the winners

    virtual ~Workbook() = default;

    virtual void setSheetName(int sheet, const std::string& name) = 0;
    virtual void setCell(int sheet, int row, int col, const std::string& text) = 0;
    // Cell [c, r] of the table, within its counts, at (firstRow + r, firstCol + c), as setCell
    // would put each. A writer may read the table only when it saves, so it must not change
    // before.
    virtual void setTable(int sheet, int firstRow, int firstCol, const Table& table);
    virtual void setBold(int sheet, int row, int col) = 0;
    virtual void setFontSize(int sheet, int row, int col, int points) = 0;
    // Acts on the whole column.
    virtual void setColumnWidth(int sheet, int col, int width) = 0;
    // A palette index of the default palette: 4 bright green, 8 turquoise.
    virtual void setFillColour(int sheet, int row, int col, int paletteIndex) = 0;
    // A thin continuous border around the one cell.
    virtual void setThinBorder(int sheet, int row, int col) = 0;
    // Rows 1 to `rows` stay in view while the rest of the sheet scrolls; 0 freezes none.
    virtual void freezeRows(int sheet, int rows) = 0;
    // Printed landscape and one page wide, rows 1 to `titleRows` repeated at the top of every
    // page, the sheet's name and the page number in the footer.
    virtual void setPrintLayout(int sheet, int titleRows) = 0;
    // Filter buttons on the heading row `headingRow` of the table from `firstCol` to `lastCol`,
    // filtering the rows down to `lastRow`. A sheet has one; a later one replaces it.
    virtual void setAutoFilter(int sheet, int headingRow, int firstCol, int lastRow, int lastCol) = 0;
    // Writes a temporary file beside `path` and renames it over `path`; throws Error.
    virtual void save(const std::string& path) = 0;
};

}  // namespace tallyforge
