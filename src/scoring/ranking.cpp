#include "scoring/ranking.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace tallyforge {

namespace {

template <typename Key, typename Less>
void SortRowsByKey(Table& table, const std::vector<Key>& keys, Less less) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(keys[a], keys[b]); });
    table.reorderRows(order, table.colCount());
}

}  // namespace

void SortRowsByInteger(Table& table, const std::vector<int32_t>& keys, Order order) {
    if (order == Order::Ascending) {
        SortRowsByKey(table, keys, std::less<>());
    } else {
        SortRowsByKey(table, keys, std::greater<>());
    }
}

void SortRowsByText(Table& table, int col, Order order) {
    std::vector<std::string_view> keys;
    for (int row = 0; row < table.rowCount(); ++row) {
        keys.push_back(table.cell(col, row));
    }
    const int sign = order == Order::Ascending ? 1 : -1;
    SortRowsByKey(table, keys,
                  [sign](std::string_view a, std::string_view b) { return sign * CompareBytes(a, b) < 0; });
}

void SetColumnWidths(Table& table, int nameWidth, int valueWidth) {
    table.setColWidth(0, nameWidth);
    for (int col = 1; col < table.colCount(); ++col) {
        table.setColWidth(col, valueWidth);
    }
}

}  // namespace tallyforge
