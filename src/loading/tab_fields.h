// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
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

// Writes the fields of one parsed line into row `row` after setting the row count to row + 1
// and the column count to the number of fields, so the column count follows the last line read.
void PutLine(Table& table, int row, const LineFields& fields);

// Where a parser puts what it reads besides the rows.
struct ParseOutput {
    std::string& field;  // the CPU type or the penalty text, written by each line that gives one
    bool fieldWritten = false;
    int rowsPut = 0;            // the rows the table holds, each from one line
    long long lastRowLine = 0;  // the number of the line that put the last of them
    unsigned threads = 0;       // the threads the parse may use; 0 for WorkerThreadCount()
};

// What a parser makes of one line of a file: rows put into `table` (counted in
// output.rowsPut), a field, or an Error.
using LineParse = std::function<void(std::string_view line, Table& table, ParseOutput& output)>;

// Parses the lines of a file with `parse` into `table` and `output`, stopping at the first
// Error, which names the place "<path>:<line number>" unless it names one. A large file is
// read into a blank table in `pieces` runs of whole lines at once, each into a table of its
// own, which are then put together in file order: the rows, the field of the last line that
// gave one and the first failure, after the rows before it, are those of reading the lines
// one after the other. By default the pieces are as many as the file's size and the threads
// (output.threads) make worth it.
void ParseLines(const std::string& path, Table& table, ParseOutput& output, const LineParse& parse,
                std::optional<size_t> pieces = std::nullopt);

// A file parsed on a thread of its own, into a table of its own, to be put where it belongs
// later, in the order that reading one file after the other takes.
struct ParsedFile {
    Table table;
    std::string field;
    bool fieldWritten = false;
    int rowsPut = 0;
    std::exception_ptr failure;  // what the parse threw; the rows before it are in the table

    // Parses with `parse(fileName, table, output)` on up to `threads` threads, keeping what it
    // throws.
    template <typename Parse>
    static ParsedFile Of(const std::string& fileName, Parse parse, unsigned threads);

    // Whether its table can stand for parsing into `target`: that holds no text, and a row was
    // put, which sets both counts.
    bool fits(const Table& target) const { return target.isBlank() && rowsPut > 0; }
    // Puts the cells into `table` and the field into `field` when the file gave one, then
    // throws what the parse threw.
    void moveInto(Table& target, std::string& targetField);
};

template <typename Parse>
ParsedFile ParsedFile::Of(const std::string& fileName, Parse parse, unsigned threads) {
    ParsedFile parsed;
    ParseOutput output{parsed.field};
    output.threads = threads;
    try {
        parse(fileName, parsed.table, output);
    } catch (...) {
        parsed.failure = std::current_exception();
    }
    parsed.fieldWritten = output.fieldWritten;
    parsed.rowsPut = output.rowsPut;
    return parsed;
}

}  // namespace tallyforge
