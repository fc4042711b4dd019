// SPDX-License-Identifier: MIT
#include "spreadsheet/workbook.h"

namespace tallyforge {

// Passes each cell to the virtual setCell as its own string, row by row; an empty table writes
// nothing.
void Workbook::setTable(int sheet, int firstRow, int firstCol, const Table& table) {
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.colCount(); ++col) {
            setCell(sheet, firstRow + row, firstCol + col, std::string(table.cell(col, row)));
        }
    }
}

}  // namespace tallyforge
