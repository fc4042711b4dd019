#include "core/row_order.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string_view>

#include "core/text.h"

namespace tallyforge {

namespace {

template <typename Key, typename Less>
std::vector<int> RowOrderByKey(const std::vector<Key>& keys, Less less) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(keys[a], keys[b]); });
    return order;
}

}  // namespace

std::vector<int> RowOrderByText(const Table& table, int col, Order order) {
    std::vector<std::string_view> keys;
    keys.reserve(static_cast<size_t>(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row) {
        keys.push_back(table.cell(col, row));
    }
    const int sign = order == Order::Ascending ? 1 : -1;
    return RowOrderByKey(
        keys, [sign](std::string_view a, std::string_view b) { return sign * CompareBytes(a, b) < 0; });
}

std::vector<int> RowOrderByInteger(const std::vector<int32_t>& keys, Order order) {
    return order == Order::Ascending ? RowOrderByKey(keys, std::less<>())
                                     : RowOrderByKey(keys, std::greater<>());
}

}  // namespace tallyforge
