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

// Each row is compared with the one before it, a range of rows on a thread.
bool InNameOrder(const Table& table) {
    const size_t rows = static_cast<size_t>(table.rowCount());
    std::vector<char> ordered(FillRanges(rows), 1);
    ParallelForRanges(rows, ordered.size(), [&](size_t range, size_t begin, size_t end) {
        for (size_t row = std::max<size_t>(begin, 1); row < end && ordered[range] != 0; ++row) {
            ordered[range] = static_cast<char>(
                CompareBytes(table.name(static_cast<int>(row) - 1), table.name(static_cast<int>(row))) <= 0);
        }
    });
    return std::all_of(ordered.begin(), ordered.end(), [](char each) { return each != 0; });
}

}  // namespace

SizeLookup::SizeLookup(const Table& functionSizes)
    : m_functionSizes(functionSizes), m_inNameOrder(InNameOrder(functionSizes)) {}

std::vector<SizeLookup> LookupsForRanges(const Table& functionSizes, size_t count) {
    const SizeLookup lookup(functionSizes);
    return std::vector<SizeLookup>(lookup.searchesInNameOrder() ? FillRanges(count) : 1, lookup);
}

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
        // A name that is not found leaves the starting point where it was.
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
