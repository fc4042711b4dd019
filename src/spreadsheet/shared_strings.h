// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spreadsheet/biff_records.h"

namespace tallyforge {

// Hashes texts so that a map keyed by std::string is searched with a std::string_view.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The shared string table of a BIFF8 workbook: every distinct cell text once, in the order
// of first use, referred to by its index from the LABELSST cells.
class SharedStrings {
public:
    // The index of `utf8`, added when new; every call counts as one cell.
    uint32_t add(std::string_view utf8) { return add(utf8, 1); }
    // The same for `uses` cells.
    uint32_t add(std::string_view utf8, uint32_t uses);

    // SST with its CONTINUE records, then EXTSST, at the end of `stream`.
    void write(ByteBuffer& stream) const;

private:
    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> m_indexes;
    std::vector<const std::string*> m_strings;  // the keys of m_indexes, by index
    uint32_t m_uses = 0;
};

}  // namespace tallyforge
