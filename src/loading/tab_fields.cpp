/*
 * Cuts lines into fields, puts them into table rows and carries a separately parsed file over to
 * its target. The fields are views into the line, so PutLine has to run while that line still
 * exists.
 */
#include "loading/tab_fields.h"

#include <algorithm>
#include <climits>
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
        // Reached only after a tab, so exactly nine fields drop nothing, while a ninth tab sets
        // dropsSome even with nothing behind it.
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

RoomForFile::RoomForFile(const std::string& path) {
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(path, error);
    m_fileBytes = error ? 0 : bytes;
}

void RoomForFile::rowPut(Table& table, int rowsPut) const {
    constexpr int kSampleRows = 4096;
    // Acts once, at row 4096, and not at all when the size is unknown (0) or the file is read
    // through. With 409600 of 4096000 bytes read by then, the rate gives 40960 rows, 41779 with
    // the margin.
    if (rowsPut != kSampleRows || m_bytesRead == 0 || m_bytesRead >= m_fileBytes) {
        return;
    }
    // A little more than the rate gives, so that a rest of slightly longer lines does not make
    // the table grow once more; never more cells than the file has bytes, whatever its first
    // lines were like.
    const double atRate = static_cast<double>(rowsPut) * static_cast<double>(m_fileBytes) /
                          static_cast<double>(m_bytesRead) * 1.02;
    const double mostRows = static_cast<double>(m_fileBytes) / (4.0 * table.colCount());
    table.reserveRowsLikeThese(static_cast<int>(std::min({atRate, mostRows, double{INT_MAX}})));
}

void ParsedFile::moveInto(Table& target, std::string& targetField) {
    // Cells and field go in before the rethrow, so a failed parse leaves the target what a direct
    // read would have left.
    target.takeCells(std::move(table));
    if (fieldWritten) {
        targetField = std::move(field);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace tallyforge
