#pragma once

#include <string>
#include <vector>

#include "core/table.h"

namespace tallyforge::testing {

// The cells of a table within its counts, row by row.
inline std::vector<std::vector<std::string>> Cells(const Table& table) {
    std::vector<std::vector<std::string>> rows(table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.colCount(); ++col) {
            rows[row].push_back(table.cell(col, row));
        }
    }
    return rows;
}

}  // namespace tallyforge::testing
