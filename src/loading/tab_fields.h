#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"

namespace tallyforge {

// The parsers take lines of at most this many fields.
inline constexpr int kMaxFields = 8;

// The fields of one line, as views into it.
struct LineFields {
    std::array<std::string_view, kMaxFields> fields;
    size_t count = 0;

    std::span<const std::string_view> all() const { return {fields.data(), count}; }
};

// The fields of a line cut at every tab. Empty fields count: two tabs in a row give an empty
// field, and a tab at the end gives an empty last field. Nothing for a line of more than
// kMaxFields fields, which is not cut further: a line of millions of tabs costs no more than a
// short one.
std::optional<LineFields> SplitAtTabs(std::string_view line);

// Writes one parsed field into [col, row] after setting the counts to row + 1 and col + 1.
// The parsers do this at every field, so the column count follows the last line read.
void PutField(Table& table, int col, int row, std::string_view text);

// The same for every field of a line at once: the counts end as PutField leaves them.
void PutLine(Table& table, int row, const LineFields& fields);

}  // namespace tallyforge
