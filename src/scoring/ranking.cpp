// SPDX-License-Identifier: MIT
#include "scoring/ranking.h"

namespace tallyforge {

// Reorders a table's rows by integer keys, moving every counted column, and sets widths for the
// columns counted at the time of the call.
void SortRowsByInteger(Table& table, const std::vector<int32_t>& keys, Order order) {
    table.reorderRows(RowOrderByInteger(keys, order), table.colCount());
}

void SetColumnWidths(Table& table, int nameWidth, int valueWidth) {
    table.setColWidth(0, nameWidth);
    for (int col = 1; col < table.colCount(); ++col) {
        table.setColWidth(col, valueWidth);
    }
}

}  // namespace tallyforge
