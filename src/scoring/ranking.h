#pragma once

#include <string>

#include "core/table.h"
#include "core/workspace.h"

namespace tallyforge {

// What the two blended rankings share.

// Column 7 of both blended tables holds each function's Total.
inline constexpr int kTotalCol = 7;

enum class Order { Ascending, Descending };

// For the challenge "Move" (exactly) a larger benchmark figure is better, for every other
// challenge a smaller one.
bool LargerIsBetter(const Workspace& workspace);

// Stable sorts of the rows within the counts; rows move whole, every column with them, and
// rows with equal keys keep their order.
void SortRowsByInteger(Table& table, int col, Order order);
void SortRowsByText(Table& table, int col, Order order);

// Column 0 gets `nameWidth`, every other column within the count `valueWidth`.
void SetColumnWidths(Table& table, int nameWidth, int valueWidth);

// The speed-up of row 0 over the first row whose function is an RTL function, from their
// Totals, as text with two decimals; empty when there is no RTL function or row 0 has no
// Total.
std::string SpeedUpOverRtl(const Table& ranking, bool largerIsBetter, char decimalSeparator);

}  // namespace tallyforge
