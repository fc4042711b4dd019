// SPDX-License-Identifier: MIT
#include "names/size_lookup.h"

#include <algorithm>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/parallel.h"
#include "core/text.h"

namespace tallyforge {

namespace {

// Each row is compared with the one before it, a block of rows on a thread.
bool InNameOrder(const Table& table) {
    constexpr int kBlockRows = 1 << 16;
    const int rows = table.rowCount();
    std::vector<char> ordered(static_cast<size_t>((rows + kBlockRows - 1) / kBlockRows), 1);
    ParallelFor(ordered.size(), [&](size_t block) {
        const int first = std::max(1, static_cast<int>(block) * kBlockRows);
        const int end = std::min(rows, static_cast<int>(block + 1) * kBlockRows);
        for (int row = first; row < end && ordered[block] != 0; ++row) {
            ordered[block] = static_cast<char>(CompareBytes(table.name(row - 1), table.name(row)) <= 0);
        }
    });
    return std::all_of(ordered.begin(), ordered.end(), [](char each) { return each != 0; });
}

}  // namespace

SizeLookup::SizeLookup(const Table& functionSizes)
    : m_functionSizes(functionSizes), m_inNameOrder(InNameOrder(functionSizes)) {}

// The first row not before the name, galloping from the row found last when the name does not
// come before that row's, else from the top: names asked in name order are found a few rows on.
std::optional<int> SizeLookup::rowInNameOrder(std::string_view name) const {
    const Table& table = m_functionSizes;
    const auto before = [&](int row) { return CompareBytes(table.name(row), name) < 0; };
    int bound = 0;  // the rows above it come before the name
    int end = table.rowCount();
    if (m_lastRow >= 0) {
        const int order = CompareBytes(table.name(m_lastRow), name);
        if (order == 0) {
            return m_lastRow;
        }
        if (order < 0) {
            bound = m_lastRow + 1;
        } else {
            end = m_lastRow;
        }
    }
    int step = 1;
    while (bound + step - 1 < end && before(bound + step - 1)) {
        bound += step;
        step *= 2;
    }
    for (int last = std::min(bound + step - 1, end); bound < last;) {
        const int middle = bound + (last - bound) / 2;
        if (before(middle)) {
            bound = middle + 1;
        } else {
            last = middle;
        }
    }
    if (bound < end && table.name(bound) == name) {
        return bound;
    }
    return std::nullopt;
}

std::optional<int> SizeLookup::indexedRowOf(std::string_view name) const {
    if (!m_firstRow) {
        std::vector<std::string_view> names(static_cast<size_t>(m_functionSizes.rowCount()));
        for (size_t i = 0; i < names.size(); ++i) {
            names[i] = m_functionSizes.name(static_cast<int>(i));
        }
        m_firstRow.emplace(names.size());
        m_firstRow->insertAll(names);
    }
    return m_firstRow->find(name);
}

std::optional<int> SizeLookup::rowOf(std::string_view name) const {
    const std::optional<int> row = m_inNameOrder ? rowInNameOrder(name) : indexedRowOf(name);
    if (row) {
        m_lastRow = *row;
    }
    return row;
}

CellText SizeLookup::sizeText(std::string_view name) const {
    if (name.empty()) {
        throw Error("Function name is '");
    }
    const std::optional<int> row = rowOf(name);
    if (!row) {
        throw Error("Function size not found: " + Excerpt(name));
    }
    return m_functionSizes.cell(1, *row);
}

int32_t SizeLookup::GetFunctionSize(std::string_view name) const {
    return StrToInt(sizeText(name));
}

}  // namespace tallyforge
