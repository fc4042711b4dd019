#include "loading/tab_fields.h"

namespace tallyforge {

std::optional<std::vector<std::string_view>> SplitAtTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    fields.reserve(kMaxFields);
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        if (fields.size() + 1 == kMaxFields) {
            return std::nullopt;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

void PutField(Table& table, int col, int row, std::string_view text) {
    table.setRowCount(row + 1);
    table.setColCount(col + 1);
    table.setCell(col, row, text);
}

void PutLine(Table& table, int row, const std::vector<std::string_view>& fields) {
    table.setRowCount(row + 1);
    table.setColCount(static_cast<int>(fields.size()));
    table.setRowCells(row, fields);
}

}  // namespace tallyforge
