// SPDX-License-Identifier: MIT
#include "loading/tab_fields.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace tallyforge {

LineFields SplitAtTabs(std::string_view line) {
    LineFields split;
    if (line.empty()) {
        split.fields[split.count++] = line;
        return split;
    }
    const char* start = line.data();
    const char* const end = line.data() + line.size();
    for (;;) {
        const void* tab = std::memchr(start, '\t', static_cast<size_t>(end - start));
        const char* const fieldEnd = tab == nullptr ? end : static_cast<const char*>(tab);
        split.fields[split.count++] = std::string_view(start, static_cast<size_t>(fieldEnd - start));
        if (tab == nullptr) {
            return split;
        }
        start = fieldEnd + 1;
        if (split.count == kKeptFields) {
            split.dropsSome = true;
            split.dropped = std::string_view(start, static_cast<size_t>(end - start));
            return split;
        }
    }
}

void PutLine(Table& table, int row, const LineFields& fields) {
    table.setRowCount(row + 1);
    table.setColCount(static_cast<int>(fields.count));
    table.setRowCells(row, fields.all());
}

FileProgress::FileProgress(const std::string& path) {
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(path, error);
    fileBytes = error ? 0 : bytes;
}

void ParsedFile::moveInto(Table& target, std::string& targetField) {
    target.takeCells(std::move(table));
    if (fieldWritten) {
        targetField = std::move(field);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace tallyforge
