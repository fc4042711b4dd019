#include "names/size_lookup.h"

#include "core/error.h"
#include "core/numbers.h"
#include "core/text.h"

namespace tallyforge {

SizeLookup::SizeLookup(const Table& functionSizes) : m_functionSizes(functionSizes) {
    for (int row = 0; row < functionSizes.rowCount(); ++row) {
        m_firstRow.try_emplace(functionSizes.cell(0, row), row);
    }
}

const std::string& SizeLookup::sizeText(std::string_view name) const {
    if (name.empty()) {
        throw Error("Function name is '");
    }
    const auto found = m_firstRow.find(name);
    if (found == m_firstRow.end()) {
        throw Error("Function size not found: " + Excerpt(name));
    }
    return m_functionSizes.cell(1, found->second);
}

int32_t SizeLookup::GetFunctionSize(std::string_view name) const {
    return StrToInt(sizeText(name));
}

}  // namespace tallyforge
