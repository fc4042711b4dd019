#include "names/size_lookup.h"

#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/text.h"

namespace tallyforge {

SizeLookup::SizeLookup(const Table& functionSizes)
    : m_functionSizes(functionSizes), m_firstRow(static_cast<size_t>(functionSizes.rowCount())) {
    std::vector<std::string_view> names(static_cast<size_t>(functionSizes.rowCount()));
    for (size_t row = 0; row < names.size(); ++row) {
        names[row] = functionSizes.cell(0, static_cast<int>(row));
    }
    const std::vector<int> firsts = m_firstRow.insertAll(names);
    m_isFirst.resize(firsts.size());
    for (size_t row = 0; row < firsts.size(); ++row) {
        m_isFirst[row] = firsts[row] == static_cast<int>(row);
    }
}

std::optional<int> SizeLookup::rowOf(std::string_view name) const {
    // The row found last, or the one after it, as when the names come in the table's order.
    for (const int row : {m_lastRow + 1, m_lastRow}) {
        if (row >= 0 && row < static_cast<int>(m_isFirst.size()) && m_isFirst[row] &&
            m_functionSizes.cell(0, row) == name) {
            return m_lastRow = row;
        }
    }
    const std::optional<int> row = m_firstRow.find(name);
    if (row) {
        m_lastRow = *row;
    }
    return row;
}

std::string_view SizeLookup::sizeText(std::string_view name) const {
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
