// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"
#include "core/text_index.h"

namespace tallyforge {

// Sizes by function name from the function sizes table (column 0 the name, column 1 the size):
// the first row holding exactly the name, variant suffix included, gives the size. The table
// must stay unchanged while the lookup lives. In a table in name order, as the sizes file
// loads, a name is searched for from the row found last, so that names asked for in that order
// are found a few rows on; in any other table by an index made at the first name asked for.
// A lookup is not shared between threads.
class SizeLookup {
public:
    explicit SizeLookup(const Table& functionSizes);

    // The size cell's text as it stands. Throws "Function name is '" for an empty name and
    // "Function size not found: <name>" (its Excerpt) when no row holds the name.
    CellText sizeText(std::string_view name) const;
    // The size as an integer; also throws the integer conversion error of the size cell.
    int32_t GetFunctionSize(std::string_view name) const;
    // Whether names are searched for in the table's name order; copies of such a lookup are
    // cheap, while each copy of another makes an index of its own.
    bool searchesInNameOrder() const { return m_inNameOrder; }

private:
    std::optional<int> rowOf(std::string_view name) const;
    std::optional<int> rowInNameOrder(std::string_view name) const;
    std::optional<int> indexedRowOf(std::string_view name) const;

    const Table& m_functionSizes;
    bool m_inNameOrder;
    mutable std::optional<TextIndex> m_firstRow;
    mutable int m_lastRow = -1;  // the row found last
};

// Lookups of `functionSizes` for `count` names looked up in ranges on threads, a lookup a range
// (one is not shared): as many as FillRanges cuts `count` into when copies are cheap, else one.
std::vector<SizeLookup> LookupsForRanges(const Table& functionSizes, size_t count);

}  // namespace tallyforge
