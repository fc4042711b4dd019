#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"

namespace tallyforge {

// A result file's data lines have at most this many fields.
inline constexpr int kMaxFields = 8;
// The parsers keep this many fields of a line. A ninth shows that a result file's line is too
// wide; the cells beyond it are never shown, so they are dropped and no line widens a table
// further: a line of millions of tabs costs no more than a short one.
inline constexpr int kKeptFields = kMaxFields + 1;

// The fields of one line, as views into it.
struct LineFields {
    std::array<std::string_view, kKeptFields> fields;
    size_t count = 0;          // the fields kept
    bool dropsSome = false;    // the line has fields beyond those kept
    std::string_view dropped;  // then those fields as the line holds them, tabs between

    std::span<const std::string_view> all() const { return {fields.data(), count}; }
};

// The fields of a line cut at every tab. Empty fields count: two tabs in a row give an empty
// field, and a tab at the end gives an empty last field.
LineFields SplitAtTabs(std::string_view line);

// Writes one parsed field into [col, row] after setting the counts to row + 1 and col + 1.
// The parsers do this at every field, so the column count follows the last line read.
void PutField(Table& table, int col, int row, std::string_view text);

// The same for every field of a line at once: the counts end as PutField leaves them.
void PutLine(Table& table, int row, const LineFields& fields);

}  // namespace tallyforge
