#include "report/page_tables.h"

#include <algorithm>

namespace tallyforge {

namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadingRow = 3;
constexpr int kFirstDataRow = 4;

// A sheet's texts by row and column, both from 1; empty outside the cells given.
class SheetGrid {
public:
    explicit SheetGrid(const SheetContent& sheet) {
        for (const StoredCell& cell : sheet.cells()) {
            m_rows = std::max(m_rows, cell.row());
            m_cols = std::max(m_cols, cell.col());
        }
        m_texts.resize(static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols));
        for (const StoredCell& cell : sheet.cells()) {
            m_texts[index(cell.row(), cell.col())] = sheet.text(cell);
        }
    }

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    std::string_view at(int row, int col) const {
        if (row < 1 || row > m_rows || col < 1 || col > m_cols) {
            return {};
        }
        return m_texts[index(row, col)];
    }

    // The last row at or below the first data row with a text in `col`, or the heading row.
    int lastDataRow(int col) const {
        for (int row = m_rows; row >= kFirstDataRow; --row) {
            if (!at(row, col).empty()) {
                return row;
            }
        }
        return kHeadingRow;
    }

private:
    size_t index(int row, int col) const {
        return static_cast<size_t>(row - 1) * static_cast<size_t>(m_cols) + static_cast<size_t>(col - 1);
    }

    int m_rows = 0;
    int m_cols = 0;
    std::vector<std::string_view> m_texts;
};

// Columns first to last of the grid; the trailing columns whose only value is in the first
// data row become facts when the columns before them go further down.
PageTable GridTable(const SheetGrid& grid, int first, int last) {
    int lastRow = kHeadingRow;
    int lastTableCol = last;
    for (int col = first; col <= last; ++col) {
        lastRow = std::max(lastRow, grid.lastDataRow(col));
    }
    while (lastTableCol > first && lastRow > kFirstDataRow &&
           grid.lastDataRow(lastTableCol) <= kFirstDataRow) {
        --lastTableCol;
    }
    PageTable table;
    for (int col = first; col <= lastTableCol; ++col) {
        table.headings.push_back(grid.at(kHeadingRow, col));
        std::vector<std::string_view>& column = table.columns.emplace_back();
        column.reserve(static_cast<size_t>(lastRow - kHeadingRow));
        for (int row = kFirstDataRow; row <= lastRow; ++row) {
            column.push_back(grid.at(row, col));
        }
    }
    for (int col = lastTableCol + 1; col <= last; ++col) {
        table.facts.emplace_back(grid.at(kHeadingRow, col), grid.at(kFirstDataRow, col));
    }
    return table;
}

}  // namespace

std::string PartId(std::string_view sheetName) {
    std::string id;
    for (size_t i = 0; i < sheetName.size(); ++i) {
        const char c = sheetName[i];
        const bool capital = c >= 'A' && c <= 'Z';
        if (capital && i > 0 && sheetName[i - 1] >= 'a' && sheetName[i - 1] <= 'z') {
            id += '-';
        }
        id += capital ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return id;
}

PagePart SheetPart(const SheetContent& sheet) {
    const SheetGrid grid(sheet);
    PagePart part{PartId(sheet.name), sheet.name, grid.at(kTitleRow, 1), {}, {}, false};
    const auto isGap = [&grid](int col) {
        return grid.at(kHeadingRow, col).empty() && grid.lastDataRow(col) == kHeadingRow;
    };
    for (int col = 1; col <= grid.cols();) {
        if (isGap(col)) {
            ++col;
            continue;
        }
        int last = col;
        while (last < grid.cols() && !isGap(last + 1)) {
            ++last;
        }
        part.tables.push_back(GridTable(grid, col, last));
        col = last + 1;
    }
    return part;
}

PageTable TablePart(const Table& table, std::vector<std::string_view> headings) {
    PageTable part;
    int firstRow = 0;
    if (headings.empty()) {
        for (int col = 0; col < table.colCount(); ++col) {
            headings.push_back(table.cell(col, 0));
        }
        firstRow = 1;
    }
    part.headings = std::move(headings);
    for (int col = 0; col < table.colCount(); ++col) {
        std::vector<std::string_view>& column = part.columns.emplace_back();
        for (int row = firstRow; row < table.rowCount(); ++row) {
            column.push_back(table.cell(col, row));
        }
    }
    return part;
}

}  // namespace tallyforge
