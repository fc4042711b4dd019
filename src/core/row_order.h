#pragma once

#include <cstdint>
#include <vector>

#include "core/table.h"

namespace tallyforge {

enum class Order { Ascending, Descending };

// Stable orders of the rows within the count, for Table::reorderRows: entry i is the row that
// comes to row i, and rows with equal keys keep their order. By the texts of a column compared
// byte-wise, or by integer keys, one for each row.
std::vector<int> RowOrderByText(const Table& table, int col, Order order);
std::vector<int> RowOrderByInteger(const std::vector<int32_t>& keys, Order order);

}  // namespace tallyforge
