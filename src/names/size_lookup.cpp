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
    m_firstRow.insertAll(names);
}

std::string_view SizeLookup::sizeText(std::string_view name) const {
    if (name.empty()) {
        throw Error("Function name is '");
    }
    const std::optional<int> row = m_firstRow.find(name);
    if (!row) {
        throw Error("Function size not found: " + Excerpt(name));
    }
    return m_functionSizes.cell(1, *row);
}

int32_t SizeLookup::GetFunctionSize(std::string_view name) const {
    return StrToInt(sizeText(name));
}

}  // namespace tallyforge
