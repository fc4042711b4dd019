// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/row_order.h"
#include "core/table.h"
#include "names/speed_up.h"

namespace tallyforge {

// What the two blended rankings share.

// Column 7 of both blended tables holds each function's Total.
inline constexpr int kTotalCol = 7;
// Column 9 of the size-penalised ranking holds the penalised total it ranks by.
inline constexpr int kPenalisedTotalCol = 9;

// A stable sort of the rows within the counts by the integers keys[row] that the caller
// computed (one for each row within the count); rows move whole, every column with them, and
// rows with equal keys keep their order.
void SortRowsByInteger(Table& table, const std::vector<int32_t>& keys, Order order);

// Column 0 gets `nameWidth`, every other column within the count `valueWidth`.
void SetColumnWidths(Table& table, int nameWidth, int valueWidth);

}  // namespace tallyforge
