// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/table.h"

namespace tallyforge::testing {

using Rows = std::vector<std::vector<std::string>>;

// A table holding `rows`, as wide as its widest row.
inline Table MakeTable(const Rows& rows) {
    size_t width = 1;
    for (const auto& row : rows) {
        width = std::max(width, row.size());
    }
    Table table(static_cast<int>(width), static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            table.setCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
        }
    }
    return table;
}

// A table of `cols` x `rows` whose cell [c, r] reads "<prefix>c,r".
inline Table NumberedTable(int cols, int rows, const std::string& prefix) {
    Table table(cols, rows);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            table.setCell(col, row, prefix + std::to_string(col) + "," + std::to_string(row));
        }
    }
    return table;
}

// The cells within the counts, row by row.
inline Rows Cells(const Table& table) {
    Rows rows(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.colCount(); ++c) {
            rows[r].emplace_back(table.cell(c, r));
        }
    }
    return rows;
}

}  // namespace tallyforge::testing
