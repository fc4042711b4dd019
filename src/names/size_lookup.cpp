#include "names/size_lookup.h"

#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/text.h"

namespace tallyforge {

namespace {

bool InNameOrder(const Table& table) {
    for (int row = 1; row < table.rowCount(); ++row) {
        if (CompareBytes(table.cell(0, row - 1), table.cell(0, row)) > 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

SizeLookup::SizeLookup(const Table& functionSizes)
    : m_functionSizes(functionSizes), m_inNameOrder(InNameOrder(functionSizes)) {}

// The row found last, or the one after it, when it is the first row of the name.
std::optional<int> SizeLookup::nextRowOf(std::string_view name) const {
    const Table& table = m_functionSizes;
    for (const int row : {m_lastRow + 1, m_lastRow}) {
        if (row >= 0 && row < table.rowCount() && table.cell(0, row) == name &&
            (row == 0 || table.cell(0, row - 1) != name)) {
            return row;
        }
    }
    return std::nullopt;
}

std::optional<int> SizeLookup::rowOf(std::string_view name) const {
    std::optional<int> row = m_inNameOrder ? nextRowOf(name) : std::nullopt;
    if (!row) {
        if (!m_firstRow) {
            std::vector<std::string_view> names(static_cast<size_t>(m_functionSizes.rowCount()));
            for (size_t i = 0; i < names.size(); ++i) {
                names[i] = m_functionSizes.cell(0, static_cast<int>(i));
            }
            m_firstRow.emplace(names.size());
            m_firstRow->insertAll(names);
        }
        row = m_firstRow->find(name);
    }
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
