#include "scoring/ranking.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"

namespace tallyforge {

namespace {

// Rewrites the rows so that row i holds what row order[i] held.
void ApplyRowOrder(Table& table, const std::vector<int>& order) {
    const int cols = table.colCount();
    std::vector<std::string> cells;
    cells.reserve(order.size() * cols);
    for (int row : order) {
        for (int col = 0; col < cols; ++col) {
            cells.push_back(table.cell(col, row));
        }
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        table.setCell(static_cast<int>(i % cols), static_cast<int>(i / cols), std::move(cells[i]));
    }
}

template <typename Key, typename Less>
std::vector<int> RowOrderByKey(const std::vector<Key>& keys, Less less) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(keys[a], keys[b]); });
    return order;
}

}  // namespace

void SortRowsByInteger(Table& table, int col, Order order) {
    std::vector<int32_t> keys;
    for (int row = 0; row < table.rowCount(); ++row) {
        keys.push_back(StrToInt(table.cell(col, row)));
    }
    ApplyRowOrder(table, order == Order::Ascending ? RowOrderByKey(keys, std::less<>())
                                                   : RowOrderByKey(keys, std::greater<>()));
}

void SortRowsByText(Table& table, int col, Order order) {
    ApplyRowOrder(table, RowOrderByText(table, col, order));
}

std::vector<int> RowOrderByText(const Table& table, int col, Order order) {
    std::vector<std::string_view> keys;
    for (int row = 0; row < table.rowCount(); ++row) {
        keys.push_back(table.cell(col, row));
    }
    const int sign = order == Order::Ascending ? 1 : -1;
    return RowOrderByKey(
        keys, [sign](std::string_view a, std::string_view b) { return sign * CompareBytes(a, b) < 0; });
}

void SetColumnWidths(Table& table, int nameWidth, int valueWidth) {
    table.setColWidth(0, nameWidth);
    for (int col = 1; col < table.colCount(); ++col) {
        table.setColWidth(col, valueWidth);
    }
}

}  // namespace tallyforge
