/*
 * Indexes the names in column 0 once, keeping the first row of a repeated name, and answers
 * lookups from column 1.
 */
#include "scoring/size_lookup.h"

#include "core/numbers.h"
#include "scoring/function_names.h"

namespace tallyforge {

SizeLookup::SizeLookup(const Table& functionSizes) : m_functionSizes(functionSizes) {
    for (int row = 0; row < functionSizes.rowCount(); ++row) {
        m_firstRow.try_emplace(functionSizes.cell(0, row), row);
    }
}

const std::string& SizeLookup::sizeText(std::string_view name) const {
    const auto found = m_firstRow.find(name);
    // An empty name fails even when the table has a row without a name.
    if (name.empty() || found == m_firstRow.end()) {
        ThrowSizeNotFound(name);
    }
    return m_functionSizes.cell(1, found->second);
}

int32_t SizeLookup::size(std::string_view name) const {
    return StrToInt(sizeText(name));
}

}  // namespace tallyforge
