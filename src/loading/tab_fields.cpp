#include "loading/tab_fields.h"

#include <algorithm>

namespace tallyforge {

int FieldCount(std::string_view line) {
    return static_cast<int>(std::count(line.begin(), line.end(), '\t')) + 1;
}

std::vector<std::string> SplitAtTabs(std::string_view line) {
    std::vector<std::string> fields;
    fields.reserve(static_cast<size_t>(FieldCount(line)));
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        fields.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.emplace_back(line.substr(start));
    return fields;
}

void PutField(Table& table, int col, int row, std::string text) {
    table.setRowCount(row + 1);
    table.setColCount(col + 1);
    table.setCell(col, row, std::move(text));
}

void PutLine(Table& table, int row, std::vector<std::string> fields) {
    table.setRowCount(row + 1);
    table.setColCount(static_cast<int>(fields.size()));
    table.setRowCells(row, std::move(fields));
}

}  // namespace tallyforge
