#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/table.h"

namespace tallyforge {

// Finds sizes by name as GetFunctionSize does (the first row holding exactly the name, and
// the same messages), without scanning the sizes table for every function. The sizes table
// must stay unchanged while the lookup lives.
class SizeLookup {
public:
    explicit SizeLookup(const Table& functionSizes);

    // The size cell's text as it stands.
    const std::string& sizeText(std::string_view name) const;
    int32_t size(std::string_view name) const;

private:
    const Table& m_functionSizes;
    std::unordered_map<std::string_view, int> m_firstRow;
};

}  // namespace tallyforge
