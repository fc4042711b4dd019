// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/table.h"

namespace tallyforge {

enum class Order { Ascending, Descending };

// Stable orders, for Table::reorderRows: entry i is the position that comes to position i, and
// entries with equal keys keep their order. By texts compared byte-wise (unsigned bytes, a
// prefix first), or by integer keys.
std::vector<int> OrderByText(std::span<const std::string_view> texts, Order order);
std::vector<int> RowOrderByInteger(const std::vector<int32_t>& keys, Order order);

// OrderByText of the texts of a column, rows within the count.
std::vector<int> RowOrderByText(const Table& table, int col, Order order);

}  // namespace tallyforge
